// ASTC 4 x 4 HDR compression of a linear RGB image through astcenc.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** Compresses RGBA float pixels (rows from the top, alpha ignored) into ASTC 4 x 4 blocks with
 * the HDR colour profile; Out receives ceil(W/4) x ceil(H/4) blocks of 16 bytes. */
bool EncodeAstcHdr4x4(const std::vector<float>& Rgba, int Width, int Height, std::vector<uint8_t>& Out,
                      std::string& Error);
