// Cuts an equirectangular panorama into the 8 x 4 tile grid with its preview and node images.

#pragma once

#include <string>

namespace ostra
{
	/** What one tiling call needs. */
	struct TileRequest
	{
		std::string InputPath;
		std::string OutputDir;
		int TileFormat = 0; // OSTRA_TILE_*
		std::string KtxToolPath;
	};

	/** Tiles the request's panorama; returns 0 and the tile hash, or an OSTRA_E_* code with the
	 * failure recorded for the calling thread. */
	int TileAndEncode(const TileRequest& Request, std::string& OutHash);
} // namespace ostra
