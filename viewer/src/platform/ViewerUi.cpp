#include "platform/ViewerUi.h"

#include "platform/EmbeddedAssets.h"

#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

namespace ostra::viewer
{
	namespace
	{
		// Latin text plus the toolbar's marker symbol (U+25C9), which lies outside the default range.
		const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x25C9, 0x25C9, 0};

		void ApplyStyle()
		{
			ImGui::StyleColorsDark();
			ImGuiStyle& style = ImGui::GetStyle();
			style.WindowRounding = 4.0f;
			style.FrameRounding = 3.0f;
			style.WindowBorderSize = 1.0f;
			style.FrameBorderSize = 1.0f;
			style.PopupBorderSize = 1.0f;
			ImVec4* c = style.Colors;
			const ImVec4 panel(0.122f, 0.122f, 0.122f, 0.9f);
			const ImVec4 frame(0.165f, 0.165f, 0.165f, 1.0f);
			const ImVec4 accent(0.867f, 0.341f, 0.208f, 1.0f);
			const ImVec4 accentLight(0.91f, 0.427f, 0.302f, 1.0f);
			c[ImGuiCol_Text] = ImVec4(0.92f, 0.92f, 0.92f, 1.0f);
			c[ImGuiCol_TextDisabled] = ImVec4(0.608f, 0.608f, 0.608f, 1.0f);
			c[ImGuiCol_WindowBg] = panel;
			c[ImGuiCol_ChildBg] = panel;
			c[ImGuiCol_PopupBg] = ImVec4(0.122f, 0.122f, 0.122f, 0.97f);
			c[ImGuiCol_Border] = frame;
			c[ImGuiCol_FrameBg] = frame;
			c[ImGuiCol_FrameBgHovered] = ImVec4(0.2f, 0.2f, 0.2f, 1.0f);
			c[ImGuiCol_FrameBgActive] = ImVec4(0.24f, 0.24f, 0.24f, 1.0f);
			c[ImGuiCol_TitleBgActive] = panel;
			c[ImGuiCol_CheckMark] = accent;
			c[ImGuiCol_SliderGrab] = accent;
			c[ImGuiCol_SliderGrabActive] = accentLight;
			c[ImGuiCol_Button] = panel;
			c[ImGuiCol_ButtonHovered] = frame;
			c[ImGuiCol_ButtonActive] = accent;
			c[ImGuiCol_Header] = frame;
			c[ImGuiCol_HeaderHovered] = accent;
			c[ImGuiCol_HeaderActive] = accentLight;
			c[ImGuiCol_Separator] = frame;
		}

		ImFont* AddMemoryFont(const unsigned char* data, std::size_t size, float pixels)
		{
			ImFontConfig config;
			config.FontDataOwnedByAtlas = false; // the bytes live in the program image
			return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(data), static_cast<int>(size),
			                                                  pixels, &config, kGlyphRanges);
		}
	} // namespace

	void ViewerUi::Init(GLFWwindow* window)
	{
		IMGUI_CHECKVERSION();
		ImGui::CreateContext();
		started = true;
		ImGui_ImplGlfw_InitForOpenGL(window, true);
		ImGui_ImplOpenGL3_Init("#version 330");
		ApplyStyle();
		defaultFont = AddMemoryFont(kUiFontData, kUiFontDataSize, 16.0f);
		ImGui::GetIO().FontDefault = defaultFont;
		smallFont = AddMemoryFont(kMonoFontData, kMonoFontDataSize, 13.0f);
	}

	void ViewerUi::Shutdown()
	{
		if (!started)
		{
			return;
		}
		ImGui_ImplOpenGL3_Shutdown();
		ImGui_ImplGlfw_Shutdown();
		ImGui::DestroyContext();
		started = false;
	}

	void ViewerUi::BeginFrame()
	{
		ImGui_ImplOpenGL3_NewFrame();
		ImGui_ImplGlfw_NewFrame();
		ImGui::NewFrame();
	}

	void ViewerUi::EndFrame()
	{
		ImGui::Render();
	}

	void ViewerUi::RenderDrawData()
	{
		ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
	}
} // namespace ostra::viewer
