#pragma once

#include "panorama/RgbImage.h"
#include "panorama/TileDecoder.h"

#include <functional>
#include <string>

namespace ostra::viewer
{
	class PanoramaView;

	/** The grid is 8 columns by 4 rows; row 3 is the top band. */
	constexpr int kTileColumns = 8;
	constexpr int kTileRows = 4;

	/** Decoding threads: the usable CPUs clamped to 1..8. */
	int TileBatchSize(unsigned usableCpus);

	/** Receives each decoded tile on the calling thread, in tile order (row-major from row 0). */
	using TileSink = std::function<void(int column, int row, capture::HalfRgbImage&& image)>;

	/**
	 * Checks that all 32 tiles exist, decodes them on batchSize threads, each taking the next tile as soon as it
	 * is free, and hands each to the sink after checking that it is square and the same size as the ones
	 * before. At most 2 x batchSize tiles are decoded or waiting for the sink at any time. Throws runtime_error on
	 * any failure, after the tiles before the failing one have reached the sink.
	 */
	void DecodeTileGrid(const std::string& folder, const std::string& hash, TileFormat format, int batchSize,
	                    const TileSink& sink);

	/** Replaces the view's texture by the full-resolution grid; throws and leaves the view untouched on failure. */
	void LoadTileGrid(PanoramaView& view, const std::string& folder, const std::string& hash,
	                  const std::string& formatText);
} // namespace ostra::viewer
