// The KTX2 container of one 2D ASTC 4 x 4 HDR image, supercompressed with Zstandard.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** The vkFormat of ASTC 4 x 4 signed-float blocks. */
constexpr uint32_t VkFormatAstc4x4Sfloat = 1000066000;

/** Builds the whole file: header, level index, data format descriptor (linear transfer, BT.709
 * primaries), the writer's key/value entry and the level compressed at ZstdLevel. */
bool BuildKtx2(uint32_t Width, uint32_t Height, const std::vector<uint8_t>& Blocks, int ZstdLevel, std::string& Out,
               std::string& Error);

/** The same around a level already compressed: Compressed is one Zstandard frame of the level's
 * UncompressedSize bytes of blocks. */
void BuildKtx2FromLevel(uint32_t Width, uint32_t Height, const std::string& Compressed, uint64_t UncompressedSize,
                        std::string& Out);
