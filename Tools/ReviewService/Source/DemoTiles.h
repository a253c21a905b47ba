#pragma once

#include <string>
#include <vector>

namespace OstraReview
{
	/**
	 * HDR panorama tiles of the demo pattern: EXR (half floats, ZIP) and KTX2 (ASTC 4 x 4 HDR with
	 * Zstandard, through the ktx tool's own encoder). The sky band is brighter than 1 so that tone
	 * mapping has something to do.
	 */
	class DemoTiles
	{
	public:
		/** Linear RGB floats of the tile at (Column, Row) of a Columns x Rows panorama; rows from the top. */
		static std::vector<float> Pattern(int Size, int Column, int Row, int Columns, int Rows);

		/** An EXR of the tile; empty when it cannot be encoded. */
		static std::string Exr(int Size, int Column, int Row, int Columns, int Rows);

		/** A KTX2 of the tile; empty when it cannot be encoded. */
		static std::string Ktx2(int Size, int Column, int Row, int Columns, int Rows);
	};
} // namespace OstraReview
