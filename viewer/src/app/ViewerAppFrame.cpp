#include "app/ViewerApp.h"

#include "image/ImageView.h"
#include "model/ModelView.h"
#include "overlay/MarkerOverlay.h"
#include "overlay/MarkerToolbar.h"
#include "panorama/PanoramaView.h"
#include "render/HdrTarget.h"
#include "render/StrokeRenderer.h"
#include "render/ToneMapper.h"

#include <imgui.h>

namespace ostra::viewer
{
	void ViewerApp::Frame()
	{
		GLFWwindow* handle = window.Handle();
		ui.BeginFrame();
		int windowWidth = 0;
		int windowHeight = 0;
		glfwGetWindowSize(handle, &windowWidth, &windowHeight);
		const float W = static_cast<float>(windowWidth);
		const float H = static_cast<float>(windowHeight);

		if (glfwGetKey(handle, GLFW_KEY_ESCAPE) == GLFW_PRESS)
		{
			glfwSetWindowShouldClose(handle, GLFW_TRUE);
		}

		glfwGetCursorPos(handle, &cursorX, &cursorY);
		const bool uiWantsMouse = ImGui::GetIO().WantCaptureMouse;
		leftDrag = !uiWantsMouse && glfwGetMouseButton(handle, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
		const bool middleDrag = !uiWantsMouse && glfwGetMouseButton(handle, GLFW_MOUSE_BUTTON_MIDDLE) == GLFW_PRESS;
		leftDx = leftDy = middleDx = middleDy = 0.0f;
		if (hasLastCursor)
		{
			const float dx = static_cast<float>(cursorX - lastCursorX);
			const float dy = static_cast<float>(cursorY - lastCursorY);
			if (leftDrag)
			{
				leftDx = dx;
				leftDy = dy;
			}
			else if (middleDrag)
			{
				middleDx = dx;
				middleDy = dy;
			}
		}
		lastCursorX = cursorX;
		lastCursorY = cursorY;
		hasLastCursor = true;
		// Scroll over the UI waits in the accumulator until the UI lets go of the mouse.
		scroll = uiWantsMouse ? 0.0f : window.TakeScroll();

		UpdateAndDrawUi(W, H);
		ui.EndFrame();

		int fbWidth = 0;
		int fbHeight = 0;
		glfwGetFramebufferSize(handle, &fbWidth, &fbHeight);
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glViewport(0, 0, fbWidth, fbHeight);
		glClearColor(0.078f, 0.078f, 0.078f, 1.0f);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		if (errorText.empty())
		{
			DrawView(W, H);
		}
		ui.RenderDrawData();
		if (frameObserver)
		{
			frameObserver();
		}
		glfwSwapBuffers(handle);
	}

	void ViewerApp::UpdateAndDrawUi(float W, float H)
	{
		if (!errorText.empty())
		{
			const ImVec2 centre(ImGui::GetIO().DisplaySize.x * 0.5f, ImGui::GetIO().DisplaySize.y * 0.5f);
			ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
			ImGui::Begin("Error", nullptr,
			             ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
			                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize);
			ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "%s", errorText.c_str());
			ImGui::End();
			return;
		}
		if (panoramaView)
		{
			if (markerToolbar && markerToolbar->InvertDrag())
			{
				leftDx = -leftDx;
				leftDy = -leftDy;
			}
			panoramaView->Update(leftDx, leftDy, scroll, H);
			if (markerOverlay)
			{
				markerToolbar->Draw(ui.SmallFont(), true);
				markerOverlay->DrawPanorama(*panoramaView, kMarkerSphereRadius, W, H, markerToolbar->SizeFactor());
			}
		}
		else if (modelView)
		{
			modelView->Update(leftDx, leftDy, scroll, middleDx, middleDy);
			if (markerOverlay)
			{
				markerToolbar->Draw(ui.SmallFont(), false);
				markerOverlay->DrawModel(modelView->Projection(W, H), modelView->View(), W, H,
				                         markerToolbar->SizeFactor());
			}
		}
		else if (imageView)
		{
			const float dx = leftDrag ? leftDx : middleDx;
			const float dy = leftDrag ? leftDy : middleDy;
			imageView->Update(dx, dy, scroll, static_cast<float>(cursorX), static_cast<float>(cursorY), W, H);
			if (markerOverlay)
			{
				markerToolbar->Draw(ui.SmallFont(), false);
				markerOverlay->DrawImage(*imageView, imageView->Width(), imageView->Height(),
				                         markerToolbar->SizeFactor());
			}
		}
	}

	void ViewerApp::DrawView(float W, float H)
	{
		if (panoramaView)
		{
			int fbWidth = 0;
			int fbHeight = 0;
			glfwGetFramebufferSize(window.Handle(), &fbWidth, &fbHeight);
			if (fbWidth <= 0 || fbHeight <= 0)
			{
				return;
			}
			hdrTarget->SizeAndBind(static_cast<unsigned>(fbWidth), static_cast<unsigned>(fbHeight));
			// Depth too: the sphere is drawn at the same depth every frame and would fail the depth test
			// against the previous frame's values.
			glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
			glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
			panoramaView->Draw(W, H);
			if (strokeRenderer)
			{
				strokeRenderer->Draw(panoramaView->View(), panoramaView->Projection(W, H));
			}
			glBindFramebuffer(GL_FRAMEBUFFER, 0);
			glViewport(0, 0, fbWidth, fbHeight);
			toneMapper->Draw(hdrTarget->ColorTexture());
		}
		else if (modelView)
		{
			modelView->Draw(W, H);
			if (strokeRenderer)
			{
				strokeRenderer->Draw(modelView->View(), modelView->Projection(W, H));
			}
		}
		else if (imageView)
		{
			const Mat4 transform = imageView->Transform(W, H);
			imageView->Draw(transform);
			if (strokeRenderer)
			{
				strokeRenderer->Draw(Mat4::Identity(),
				                     transform * Mat4::Scale(static_cast<float>(imageView->Width()),
				                                             static_cast<float>(imageView->Height()), 1.0f));
			}
		}
	}
} // namespace ostra::viewer
