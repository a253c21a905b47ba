#pragma once

#include <vector>

namespace ostra::capture
{
	/** One decoded tile: float RGB, interleaved, rows from the top. */
	struct RgbImage
	{
		std::vector<float> pixels;
		int width = 0;
		int height = 0;
	};
} // namespace ostra::capture
