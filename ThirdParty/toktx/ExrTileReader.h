#pragma once

#include <ExrGuard.h>

#include <cstddef>
#include <cstdint>
#include <vector>

/**
 * The widest and tallest tile the tool takes. The tiler cuts a panorama into 8 x 4 square tiles, so the
 * plug-in's largest render (8192 x 4096) gives tiles of 1024 px; the viewer decodes no tile larger than 4096 px
 * (eight of them already exceed every GPU's texture limit), so nothing larger is worth encoding.
 */
constexpr int KtxMaxTileSide = 4096;

/** What the EXR check lets through to the tool's readers: one tile of at most KtxMaxTileSide a side. */
ostra::ExrLimits KtxTileExrLimits();

/**
 * Reads an EXR laid out as the panorama tiler writes its tiles (one part of scan lines whose channels are all
 * half floats and include R, G and B, stored uncompressed or deflated one or sixteen rows to a chunk) straight
 * into half-float RGBA with alpha 1, top row first. Returns false for any other layout, for a file the EXR check
 * refuses with KtxTileExrLimits and for a file that does not decode: the caller tells these apart.
 */
bool ReadHalfRgbExr(const uint8_t* Data, size_t Size, std::vector<uint16_t>& OutRgba, int& OutWidth, int& OutHeight);
