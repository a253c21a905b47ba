#include "platform/ViewerWindow.h"

#include "platform/EmbeddedAssets.h"
#include "platform/WindowPlacement.h"

#include <stb_image.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ostra::viewer
{
	void ViewerWindow::Open(const ViewerOptions& options)
	{
		// A display server under heavy load can refuse a connection now and then; try a few times.
		bool started = glfwInit();
		for (int attempt = 1; !started && attempt < 5; ++attempt)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
			started = glfwInit();
		}
		if (!started)
		{
			throw std::runtime_error("Failed to initialize GLFW.");
		}
		glfwStarted = true;
		glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
		glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
		glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
		glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
		glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
		glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
		glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);

		std::vector<ScreenRect> workAreas;
		int monitorCount = 0;
		GLFWmonitor** monitors = glfwGetMonitors(&monitorCount);
		for (int i = 0; i < monitorCount; ++i)
		{
			ScreenRect area;
			glfwGetMonitorWorkarea(monitors[i], &area.x, &area.y, &area.width, &area.height);
			workAreas.push_back(area);
		}
		const ScreenRect placement = PlaceViewerWindow(workAreas, options.anchorX, options.anchorY);

		window = glfwCreateWindow(placement.width, placement.height, "Ostra Viewer", nullptr, nullptr);
		if (!window)
		{
			Close();
			throw std::runtime_error("Failed to create GLFW window.");
		}
		glfwSetWindowPos(window, placement.x, placement.y);
		glfwMakeContextCurrent(window);
		glfwSwapInterval(1);
		glfwSetWindowUserPointer(window, this);
		glfwSetScrollCallback(window, &ViewerWindow::OnScroll);
		glfwSetWindowFocusCallback(window, &ViewerWindow::OnFocus);

		if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)))
		{
			Close();
			throw std::runtime_error("Failed to load OpenGL functions via glad.");
		}
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glEnable(GL_DEPTH_TEST);
		SetIcons();
	}

	void ViewerWindow::Close()
	{
		if (window)
		{
			glfwDestroyWindow(window);
			window = nullptr;
		}
		if (glfwStarted)
		{
			glfwTerminate();
			glfwStarted = false;
		}
	}

	float ViewerWindow::TakeScroll()
	{
		const float scroll = scrollAccumulator;
		scrollAccumulator = 0.0f;
		return scroll;
	}

	void ViewerWindow::OnScroll(GLFWwindow* window, double, double dy)
	{
		static_cast<ViewerWindow*>(glfwGetWindowUserPointer(window))->scrollAccumulator += static_cast<float>(dy);
	}

	void ViewerWindow::OnFocus(GLFWwindow* window, int focused)
	{
		// The viewer is a transient preview: it goes away as soon as the user works elsewhere.
		// Some X servers report a focus-out before the first focus-in; only a window that had the focus
		// can lose it.
		ViewerWindow* self = static_cast<ViewerWindow*>(glfwGetWindowUserPointer(window));
		if (focused)
		{
			self->hadFocus = true;
		}
		else if (self->hadFocus)
		{
			glfwSetWindowShouldClose(window, GLFW_TRUE);
		}
	}

	void ViewerWindow::SetIcons()
	{
		const struct
		{
			const unsigned char* data;
			std::size_t size;
		} pngs[] = {{kIcon16Data, kIcon16DataSize},
		            {kIcon32Data, kIcon32DataSize},
		            {kIcon48Data, kIcon48DataSize},
		            {kIcon256Data, kIcon256DataSize}};
		std::vector<GLFWimage> images;
		for (const auto& png : pngs)
		{
			GLFWimage image{};
			int channels = 0;
			image.pixels =
			    stbi_load_from_memory(png.data, static_cast<int>(png.size), &image.width, &image.height, &channels, 4);
			if (image.pixels)
			{
				images.push_back(image);
			}
		}
		if (!images.empty())
		{
			glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
		}
		for (GLFWimage& image : images)
		{
			stbi_image_free(image.pixels);
		}
	}
} // namespace ostra::viewer
