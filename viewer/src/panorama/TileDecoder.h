#pragma once

#include "panorama/RgbImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostra::viewer
{
	class Ktx2Decoder;

	/** Storage format of the panorama tiles. */
	enum class TileFormat : int
	{
		Ktx2 = 0,
		Exr = 1,
		Jpg = 2,
	};

	/** Largest tile side the decoders accept: 8 tiles of it already exceed every GPU's texture limit. */
	constexpr int kMaxTileSize = 4096;

	/** "ktx2"/"ktx", "exr", "jpg" (exact, case-sensitive); anything else is unknown. */
	std::optional<TileFormat> ParseTileFormat(const std::string& text);

	/** File extension of a tile format ("ktx2", "exr", "jpg"). */
	const char* TileExtension(TileFormat format);

	/** Path of tile (column, row) in the folder: "<hash>_<c>_<r>.<ext>", without "<hash>_" for an empty hash. */
	std::string TileFileName(const std::string& folder, const std::string& hash, int column, int row,
	                         TileFormat format);

	/** Decodes KTX2 bytes holding ASTC 4x4 HDR blocks (plain or Zstandard). Throws runtime_error. */
	capture::HalfRgbImage DecodeKtx2(const std::vector<uint8_t>& file);

	/** Decodes an EXR file to RGB half floats. Throws FileNotFoundError or InvalidImageError. */
	capture::HalfRgbImage DecodeExr(const std::string& path);

	/** Decodes a JPEG (or any stb_image format) to RGB half floats in 0..1. Throws runtime_error. */
	capture::HalfRgbImage DecodeJpg(const std::string& path);

	/**
	 * Decodes one tile; every failure comes back as "Could not load panorama tile <path>: <reason>". A KTX2
	 * tile goes through the given decoder when there is one, so that a task decoding several keeps its set-up.
	 */
	capture::HalfRgbImage DecodeTile(const std::string& path, TileFormat format, Ktx2Decoder* ktx2 = nullptr);
} // namespace ostra::viewer
