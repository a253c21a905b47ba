#pragma once

#include <cstddef>
#include <cstdint>

namespace ostra::viewer
{
	/**
	 * IEEE half floats (binary16), the panorama texture's own format. Decoded tiles are narrowed to it on the
	 * decoding threads, so that the upload on the drawing thread copies them as they are; rounding is to the
	 * nearest even, as the GPU driver narrows floats, finite values past the largest half become infinity and
	 * NaN stays NaN.
	 */
	uint16_t FloatToHalf(float value);

	float HalfToFloat(uint16_t half);

	/** Narrows `pixels` RGBA float pixels to RGB halves (alpha dropped), `pixels * 3` halves at `rgb`. */
	void RgbaFloatsToRgbHalves(const float* rgba, size_t pixels, uint16_t* rgb);
} // namespace ostra::viewer
