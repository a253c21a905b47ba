#include "platform/WindowPlacement.h"

#include <algorithm>

namespace ostra::viewer
{
	ScreenRect PlaceViewerWindow(const std::vector<ScreenRect>& workAreas, std::optional<int32_t> anchorX,
	                             std::optional<int32_t> anchorY)
	{
		if (workAreas.empty())
		{
			return {0, 0, 1280, 800};
		}
		const ScreenRect* chosen = &workAreas.front();
		if (anchorX && anchorY)
		{
			const int64_t ax = *anchorX;
			const int64_t ay = *anchorY;
			for (const ScreenRect& area : workAreas)
			{
				if (ax >= area.x && ax < int64_t(area.x) + area.width && ay >= area.y &&
				    ay < int64_t(area.y) + area.height)
				{
					chosen = &area;
					break;
				}
			}
		}
		// Single-precision products, truncated, as the placement has always been computed.
		const int width = std::clamp(static_cast<int>(static_cast<float>(chosen->width) * 0.6f), 640, 1920);
		const int height = std::clamp(static_cast<int>(static_cast<float>(chosen->height) * 0.65f), 480, 1200);
		return {chosen->x + (chosen->width - width) / 2, chosen->y + (chosen->height - height) / 2, width, height};
	}
} // namespace ostra::viewer
