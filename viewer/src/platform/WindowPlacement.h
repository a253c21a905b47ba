#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ostra::viewer
{
	/** A rectangle in desktop pixels: a monitor's work area or the window. */
	struct ScreenRect
	{
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;
	};

	/** Chooses the monitor holding the anchor (else the first) and centres a window of 60% x 65% of it. */
	ScreenRect PlaceViewerWindow(const std::vector<ScreenRect>& workAreas, std::optional<int32_t> anchorX,
	                             std::optional<int32_t> anchorY);
} // namespace ostra::viewer
