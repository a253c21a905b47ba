// Reading EXR pixels through tinyexr's lower-level calls, so that no failure leaks a buffer.

#pragma once

#include "ExrGuard.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra
{
	/** What the tiler decodes: a panorama no larger than the largest the plug-in renders. */
	ExrLimits PanoramaExrLimits();

	/** Decodes the default layer of EXR bytes as RGBA float (alpha 1 when absent, grey replicated), once the EXR
	 * check has passed them with Limits. False with Error set on any failure; everything tinyexr allocated is
	 * freed either way. */
	bool DecodeExrRgba(const uint8_t* Data, size_t Size, const ExrLimits& Limits, std::vector<float>& OutRgba,
	                   int& OutWidth, int& OutHeight, std::string& Error);
} // namespace ostra
