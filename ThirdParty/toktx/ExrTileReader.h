#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/**
 * Reads an EXR laid out as the panorama tiler writes its tiles (one part of scan lines whose channels are all
 * half floats and include R, G and B, stored uncompressed or deflated one or sixteen rows to a chunk) straight
 * into half-float RGBA with alpha 1, top row first. Returns false for any other layout and for a file that does
 * not decode: such a file is left to the general EXR reader, which gives its own errors.
 */
bool ReadHalfRgbExr(const uint8_t* Data, size_t Size, std::vector<uint16_t>& OutRgba, int& OutWidth, int& OutHeight);
