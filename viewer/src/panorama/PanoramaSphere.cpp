/*
 * Builds a grid of (rings + 1) x (columns + 1) vertices, each with a position and uv, and two
 * triangles for each grid cell.
 */
#include "panorama/PanoramaSphere.h"

#include <cmath>

namespace ostra::viewer
{
	SphereMesh BuildPanoramaSphere()
	{
		constexpr int rings = 24;
		constexpr int columns = 48;
		constexpr float radius = 10.0f;
		constexpr float pi = 3.14159265358979f;
		SphereMesh mesh;
		mesh.vertices.reserve((rings + 1) * (columns + 1) * 5);
		for (int i = 0; i <= rings; ++i)
		{
			// Column 48 repeats column 0's position with u = 1 instead of 0, so the texture meets
			// itself at the seam without wrapping back across the image.
			for (int j = 0; j <= columns; ++j)
			{
				const float v = static_cast<float>(i) / rings;
				const float u = static_cast<float>(j) / columns;
				const float theta = v * pi;
				const float phi = u * 2.0f * pi;
				mesh.vertices.insert(mesh.vertices.end(),
				                     {radius * std::sin(phi) * std::sin(theta), radius * std::cos(theta),
				                      -radius * std::cos(phi) * std::sin(theta), u, v});
			}
		}
		mesh.indices.reserve(rings * columns * 6);
		for (int i = 0; i < rings; ++i)
		{
			for (int j = 0; j < columns; ++j)
			{
				// a is the cell's top-left vertex and b is the one below it; for i = 0 and j = 0
				// this gives the triangles (0, 49, 1) and (1, 49, 50).
				const uint32_t a = (columns + 1) * i + j;
				const uint32_t b = a + columns + 1;
				mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
			}
		}
		return mesh;
	}
} // namespace ostra::viewer
