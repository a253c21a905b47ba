#pragma once

#include "ExrTileReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/**
 * The largest input file the tool reads. The tiler writes a tile as four half-float channels deflated sixteen
 * rows to a chunk, and a chunk that would not shrink is stored as it is, so a tile of KtxMaxTileSide takes at
 * most its raw pixels (8 bytes each). 1 MiB more holds the header and, even at a row a chunk, each chunk's
 * offset and header (16 bytes a row: 64 KiB).
 */
constexpr uint64_t KtxMaxInputBytes = uint64_t(KtxMaxTileSide) * KtxMaxTileSide * 8 + (uint64_t(1) << 20);

/** The input's RGB with alpha 1: half floats straight from a tile laid out as the tiler writes them, else
 * floats from the general EXR reader (each value rounded through half precision by its own storage). */
struct FKtxInput
{
	std::vector<uint16_t> Half;
	std::unique_ptr<float[]> Float;
	int Width = 0;
	int Height = 0;
};

/**
 * Decodes EXR bytes that the EXR check passes with KtxTileExrLimits: a tile as the tiler writes it with the
 * tile reader, anything else through tinyexr's checked calls, taking R, G and B by name (or one channel as
 * grey) as tinyexr's RGBA loader does. False with the reason on any failure; nothing is left allocated.
 */
bool DecodeKtxInput(const uint8_t* Data, size_t Size, FKtxInput& Input, std::string& Reason);

/** Reads and decodes the input file; a path that is not a regular file, or a file larger than
 * KtxMaxInputBytes, is refused before a byte of it is read. False with a message naming the path. */
bool LoadKtxInput(const std::string& Path, FKtxInput& Input, std::string& Error);
