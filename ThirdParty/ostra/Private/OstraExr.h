// Reading EXR pixels through tinyexr's lower-level calls, so that no failure leaks a buffer.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra
{
	/** Decodes the default layer of EXR bytes as RGBA float (alpha 1 when absent, grey replicated).
	 * False with Error set on any failure; everything tinyexr allocated is freed either way. */
	bool DecodeExrRgba(const uint8_t* Data, size_t Size, std::vector<float>& OutRgba, int& OutWidth, int& OutHeight,
	                   std::string& Error);
} // namespace ostra
