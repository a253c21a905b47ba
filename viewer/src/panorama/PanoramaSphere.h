#pragma once

#include <cstdint>
#include <vector>

namespace ostra::viewer
{
	/** The inside-out sphere the panorama is drawn on: position (3 floats) and uv (2 floats) per vertex. */
	struct SphereMesh
	{
		std::vector<float> vertices;
		std::vector<uint32_t> indices;
	};

	/** Radius 10, 24 rings by 48 columns; v = 0 is the top pole (+Y). */
	SphereMesh BuildPanoramaSphere();
} // namespace ostra::viewer
