/*
 * Draws a fixed, self-sizing ImGui window at the main viewport's top-left each frame. Its slider
 * and checkbox write sizeFactor and invertDrag, which callers read back through the accessors.
 */
#include "overlay/MarkerToolbar.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace ostra::viewer
{
	namespace
	{
		const ImVec4 kAccent(0.867f, 0.341f, 0.208f, 1.0f);
	}

	void MarkerToolbar::Draw(ImFont* smallFont, bool panorama)
	{
		// Sits 16 pixels in from the viewport's corner; the position is set each frame, and the
		// window cannot be moved.
		ImGui::SetNextWindowPos(
		    ImVec2(ImGui::GetMainViewport()->Pos.x + 16.0f, ImGui::GetMainViewport()->Pos.y + 16.0f));
		const ImGuiWindowFlags flags =
		    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
		    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
		    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize;
		ImGui::Begin("##marker_toolbar", nullptr, flags);
		ImGui::TextColored(kAccent, "\xE2\x97\x89");
		ImGui::SameLine();
		ImGui::TextUnformatted("Markers");
		ImGui::SameLine();
		ImGui::Text("%d", static_cast<int>(data.markers.size()));
		ImGui::SameLine(0.0f, 8.0f);
		ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
		ImGui::SameLine(0.0f, 8.0f);
		ImGui::TextUnformatted("Size");
		ImGui::SameLine(0.0f, 8.0f);
		ImGui::SetNextItemWidth(96.0f);
		// An empty format hides the value on the slider; it is shown beside it in the small font
		// instead.
		ImGui::SliderFloat("##global_scale", &sizeFactor, 0.25f, 3.0f, "");
		ImGui::SameLine(0.0f, 8.0f);
		ImGui::PushFont(smallFont);
		ImGui::TextColored(kAccent, "%.2fx", sizeFactor);
		ImGui::PopFont();
		if (panorama)
		{
			ImGui::SameLine(0.0f, 8.0f);
			ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
			ImGui::SameLine(0.0f, 8.0f);
			// Only shown in a panorama; invertDrag keeps its value while hidden.
			ImGui::Checkbox("Invert Drag", &invertDrag);
		}
		ImGui::End();
	}
} // namespace ostra::viewer
