#pragma once

#include "data/AnnotationData.h"
#include "math/Mat4.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ostra::viewer
{
	/** Disc and text colour of an author's badge (0xRRGGBB). */
	struct BadgeColors
	{
		uint32_t disc;
		uint32_t text;
	};

	/** Palette entry chosen by the first byte of the author's name. */
	BadgeColors AuthorPalette(const std::string& author);

	/** Up to two upper-cased initials: the first word's, and the last word's when there are several. */
	std::string AuthorInitials(const std::string& author);

	/** Badge radius for a base radius and the toolbar's size factor: clamp(base x factor, 8, 96). */
	float BadgeRadius(float base, float sizeFactor);

	/** Window point of a panorama marker (direction on a sphere of the given radius), if in front of the camera. */
	std::optional<Float2> PanoramaMarkerPoint(const MarkerRecord& marker, const Mat4& projection, const Mat4& view,
	                                          float radius, float width, float height);

	/** Window point of a model marker (position in model coordinates), if in front of the camera. */
	std::optional<Float2> ModelMarkerPoint(const MarkerRecord& marker, const Mat4& projection, const Mat4& view,
	                                       float width, float height);
} // namespace ostra::viewer
