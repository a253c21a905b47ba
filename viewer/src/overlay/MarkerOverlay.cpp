/*
 * Draws marker badges into ImGui's foreground draw list for the panorama, model and image views.
 * Each mode only finds window points, and DrawBadge does the drawing. Avatar textures are decoded
 * on first use and cached by path, with failures stored as 0 so a bad file is read once. The
 * destructor deletes every non-zero texture. Calls must come inside an ImGui frame with a current
 * GL context.
 */
#include "overlay/MarkerOverlay.h"

#include "image/CappedImage.h"
#include "image/ImageView.h"
#include "overlay/MarkerBadge.h"
#include "panorama/PanoramaView.h"

#include <imgui.h>

#include <cfloat>
#include <cstdint>

namespace ostra::viewer
{
	namespace
	{
		// Converts 0xRRGGBB to an ImGui colour with full alpha.
		ImU32 Opaque(uint32_t rgb)
		{
			return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
		}
	} // namespace

	MarkerOverlay::~MarkerOverlay()
	{
		for (auto& entry : avatars)
		{
			if (entry.second != 0)
			{
				glDeleteTextures(1, &entry.second);
			}
		}
	}

	GLuint MarkerOverlay::AvatarTexture(const std::string& path)
	{
		const auto found = avatars.find(path);
		if (found != avatars.end())
		{
			return found->second;
		}
		GLuint texture = 0;
		std::string reason;
		const DecodedPixels avatar = DecodeCappedImageFile(path, 4, kMaxAvatarSide, reason);
		if (avatar.pixels)
		{
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D, texture);
			glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, avatar.width, avatar.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
			             avatar.pixels.get());
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
			// No mipmaps are made, so the minifying filter must not use them.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		}
		// Stored even when decoding failed, so the path is not decoded again.
		avatars.emplace(path, texture);
		return texture;
	}

	void MarkerOverlay::DrawBadge(const MarkerRecord& marker, Float2 c, float sizeFactor)
	{
		ImDrawList* draw = ImGui::GetForegroundDrawList();
		const ImVec2 centre(c.x, c.y);
		const GLuint avatar = marker.avatar.empty() ? 0 : AvatarTexture(marker.avatar);
		float r = 0.0f;
		if (avatar != 0)
		{
			r = BadgeRadius(12.0f, sizeFactor);
			// The GL texture name serves as ImGui's texture id, and rounding by r turns the square
			// image into a disc.
			draw->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(avatar)),
			                      ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), ImVec2(0, 0), ImVec2(1, 1),
			                      IM_COL32_WHITE, r);
		}
		else if (!marker.author.empty())
		{
			r = BadgeRadius(12.0f, sizeFactor);
			const BadgeColors colors = AuthorPalette(marker.author);
			draw->AddCircleFilled(centre, r, Opaque(colors.disc));
			const std::string initials = AuthorInitials(marker.author);
			if (!initials.empty())
			{
				ImFont* font = ImGui::GetFont();
				const ImVec2 size = font->CalcTextSizeA(11.0f, FLT_MAX, 0.0f, initials.c_str());
				draw->AddText(font, 11.0f, ImVec2(c.x - size.x / 2.0f, c.y - size.y / 2.0f), Opaque(colors.text),
				              initials.c_str());
			}
		}
		else
		{
			// With neither avatar nor author, draws a plain dot at half the base radius.
			r = BadgeRadius(6.0f, sizeFactor);
			draw->AddCircleFilled(centre, r, Opaque(0xFFD23C));
		}
		// The dark outline is drawn for every kind of badge, at the radius just chosen.
		draw->AddCircle(centre, r, Opaque(0x1E1E1E), 0, 1.5f);

		if (!marker.label.empty())
		{
			ImFont* font = ImGui::GetFont();
			const ImVec2 at(c.x + r + 6.0f, c.y - 8.0f);
			const ImU32 shadow = IM_COL32(0, 0, 0, 200);
			// Eight copies offset by one pixel in each direction are drawn before the white text,
			// forming a dark outline around the label.
			for (int dy = -1; dy <= 1; ++dy)
			{
				for (int dx = -1; dx <= 1; ++dx)
				{
					if (dx != 0 || dy != 0)
					{
						draw->AddText(font, 18.0f, ImVec2(at.x + dx, at.y + dy), shadow, marker.label.c_str());
					}
				}
			}
			draw->AddText(font, 18.0f, at, IM_COL32_WHITE, marker.label.c_str());
		}
	}

	void MarkerOverlay::DrawPanorama(const PanoramaView& view, float radius, float width, float height,
	                                 float sizeFactor)
	{
		const Mat4 projection = view.Projection(width, height);
		const Mat4 viewMatrix = view.View();
		for (const MarkerRecord& marker : data.markers)
		{
			// Markers without a direction, or that fail to project, are skipped.
			if (const auto point = PanoramaMarkerPoint(marker, projection, viewMatrix, radius, width, height))
			{
				DrawBadge(marker, *point, sizeFactor);
			}
		}
	}

	void MarkerOverlay::DrawModel(const Mat4& projection, const Mat4& view, float width, float height, float sizeFactor)
	{
		for (const MarkerRecord& marker : data.markers)
		{
			if (const auto point = ModelMarkerPoint(marker, projection, view, width, height))
			{
				DrawBadge(marker, *point, sizeFactor);
			}
		}
	}

	void MarkerOverlay::DrawImage(const ImageView& view, int pictureWidth, int pictureHeight, float sizeFactor)
	{
		for (const MarkerRecord& marker : data.markers)
		{
			// screenPosition is a fraction of the picture, so 0.5 lands on its middle. Markers
			// with a time are not drawn here.
			if (marker.screenPosition && !marker.time)
			{
				DrawBadge(marker,
				          view.PixelToWindow(marker.screenPosition->x * pictureWidth,
				                             marker.screenPosition->y * pictureHeight),
				          sizeFactor);
			}
		}
	}
} // namespace ostra::viewer
