#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra::viewer
{
	/**
	 * Decodes the default layer of EXR bytes to RGBA float (alpha 1 when absent, a single channel as
	 * grey), through tinyexr's lower-level calls so that every failure frees what was allocated.
	 * Images wider or taller than maxSide are refused from their header, before any pixel is decoded, as is
	 * every file that fails CheckExrForDecode (PIZ compression included: tinyexr's PIZ decoder trusts its input).
	 * Returns false with the reason in error.
	 */
	bool ReadExrRgba(const uint8_t* data, size_t size, int maxSide, std::vector<float>& rgba, int& width, int& height,
	                 std::string& error);
} // namespace ostra::viewer
