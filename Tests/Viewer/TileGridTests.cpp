/*
 * Tests loading a full grid of panorama tiles: file naming, format parsing, batch sizing, and
 * DecodeTileGrid. DecodeTileGrid decodes tiles on worker threads and passes each one, with its
 * column and row, to a sink. MakeJpegGrid writes every column and row of the grid as JPEG tiles of
 * one size. GridError runs DecodeTileGrid with four threads, turns any thrown message into a
 * string, and counts sink calls when given a counter. The tests pin down the order tiles reach the
 * sink, the checks made before any decoding, and how a failing tile or sink stops the grid.
 */
#include "ViewerTestSupport.h"

#include "panorama/TileGrid.h"

#include <gtest/gtest.h>

namespace ostra::viewer
{
	namespace
	{
		std::filesystem::path MakeJpegGrid(const std::string& name, const std::string& hash, int size)
		{
			const auto dir = test::MakeTestDir(name);
			for (int r = 0; r < kTileRows; ++r)
			{
				for (int c = 0; c < kTileColumns; ++c)
				{
					// Tiles differ only in gradient seed, 0.1 per column.
					test::WriteJpeg(TileFileName(dir.string(), hash, c, r, TileFormat::Jpg),
					                test::GradientImage(size, size, 0.1f * c));
				}
			}
			return dir;
		}

		std::string GridError(const std::filesystem::path& dir, const std::string& hash, int* calls = nullptr)
		{
			try
			{
				DecodeTileGrid(dir.string(), hash, TileFormat::Jpg, 4,
				               [&](int, int, capture::HalfRgbImage&&)
				               {
					               if (calls)
					               {
						               ++*calls;
					               }
				               });
			}
			catch (const std::runtime_error& e)
			{
				return e.what();
			}
			return "(loaded)";
		}

		TEST(TileGrid, NamesFormatsAndBatchSizes)
		{
			// Names are dir/hash_column_row.ext. An empty hash drops the prefix and its
			// underscore, and both "ktx" and "ktx2" give .ktx2 files.
			EXPECT_EQ(TileFileName("d", "abc", 0, 0, TileFormat::Jpg), "d/abc_0_0.jpg");
			EXPECT_EQ(TileFileName("d", "abc", 7, 3, TileFormat::Jpg), "d/abc_7_3.jpg");
			EXPECT_EQ(TileFileName("d", "", 0, 0, TileFormat::Jpg), "d/0_0.jpg");
			EXPECT_EQ(TileFileName("d", "", 0, 1, *ParseTileFormat("ktx")), "d/0_1.ktx2");
			EXPECT_EQ(TileFileName("d", "h", 2, 1, *ParseTileFormat("exr")), "d/h_2_1.exr");
			EXPECT_EQ(ParseTileFormat("ktx2"), TileFormat::Ktx2);
			EXPECT_FALSE(ParseTileFormat("KTX").has_value());
			EXPECT_FALSE(ParseTileFormat("png").has_value());
			// 0 threads give a batch of 1, 2 give 2, and 16 give 8.
			EXPECT_EQ(TileBatchSize(0), 1);
			EXPECT_EQ(TileBatchSize(2), 2);
			EXPECT_EQ(TileBatchSize(16), 8);
		}

		TEST(TileGrid, HandsOverAll32TilesInOrderAcrossUnevenBatches)
		{
			const auto dir = MakeJpegGrid("TileGridOrder", "abc", 8);
			std::vector<std::pair<int, int>> order;
			// Three threads split the 32 tiles unevenly, yet the sink must see them row by row.
			// Tile t is column t % 8, row t / 8; e.g. t = 13 is column 5 of row 1.
			DecodeTileGrid(dir.string(), "abc", TileFormat::Jpg, 3,
			               [&](int c, int r, capture::HalfRgbImage&& image)
			               {
				               EXPECT_EQ(image.width, 8);
				               order.emplace_back(c, r);
			               });
			ASSERT_EQ(order.size(), 32u);
			for (int t = 0; t < 32; ++t)
			{
				EXPECT_EQ(order[t], std::make_pair(t % 8, t / 8));
			}
		}

		TEST(TileGrid, RejectsMissingOddSizedAndNonSquareTiles)
		{
			const auto dir = MakeJpegGrid("TileGridFailures", "", 8);
			// Tile 5_2 is column 5, row 2.
			std::filesystem::remove(dir / "5_2.jpg");
			int calls = 0;
			EXPECT_EQ(GridError(dir, "", &calls), "Missing panorama tile: " + (dir / "5_2.jpg").string());
			EXPECT_EQ(calls, 0) << "nothing is decoded before every tile is known to exist";

			// A 4 px tile among 8 px ones is reported with both sizes.
			test::WriteJpeg(dir / "5_2.jpg", test::GradientImage(4, 4, 0.0f));
			EXPECT_EQ(GridError(dir, ""),
			          "Panorama tile " + (dir / "5_2.jpg").string() + " is 4px, the rest of the grid is 8px");

			test::WriteJpeg(dir / "5_2.jpg", test::GradientImage(8, 4, 0.0f));
			EXPECT_EQ(GridError(dir, ""), "Panorama tile isn't square: " + (dir / "5_2.jpg").string());

			// An undecodable tile fails only during decoding, so the 2 * 8 + 5 = 21 tiles before
			// it in order still reach the sink.
			test::WriteText(dir / "5_2.jpg", "broken");
			calls = 0;
			EXPECT_EQ(GridError(dir, "", &calls)
			              .rfind("Could not load panorama tile " + (dir / "5_2.jpg").string() + ": ", 0),
			          0u);
			EXPECT_EQ(calls, 2 * 8 + 5) << "every tile before the broken one reaches the sink, none after it";
		}

		// Decoding runs ahead of the sink on other threads: a sink that gives up must end the grid at once,
		// with the threads stopped, whatever the number of threads.
		TEST(TileGrid, ASinkThatThrowsEndsTheGridOnEveryThreadCount)
		{
			const auto dir = MakeJpegGrid("TileGridSinkThrows", "", 8);
			// 40 threads is more than the 32 tiles.
			for (const int threads : {1, 3, 8, 40})
			{
				int calls = 0;
				try
				{
					DecodeTileGrid(dir.string(), "", TileFormat::Jpg, threads,
					               [&](int, int, capture::HalfRgbImage&&)
					               {
						               // The fourth call throws. calls staying at 4 shows the sink
						               // is never called again after the throw.
						               if (++calls == 4)
						               {
							               throw std::runtime_error("sink gave up");
						               }
					               });
					ADD_FAILURE() << threads << " threads: the grid went on";
				}
				catch (const std::runtime_error& e)
				{
					EXPECT_STREQ(e.what(), "sink gave up") << threads << " threads";
				}
				EXPECT_EQ(calls, 4) << threads << " threads";
			}
		}
	} // namespace
} // namespace ostra::viewer
