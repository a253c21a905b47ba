// The EXR tile reader on crafted files: each malformed header, offset table or chunk header that would stop
// or corrupt the decoder is refused with its reason, and the layouts the reader takes decode.

#include "panorama/ExrReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace ostra::viewer
{
	namespace
	{
		std::string Bytes(std::initializer_list<int32_t> values)
		{
			std::string out;
			for (const int32_t value : values)
			{
				char raw[4];
				std::memcpy(raw, &value, 4);
				out.append(raw, 4);
			}
			return out;
		}

		std::string Channel(const std::string& name, int32_t pixelType, int32_t xSampling = 1, int32_t ySampling = 1)
		{
			return name + '\0' + Bytes({pixelType, 0, xSampling, ySampling});
		}

		struct Attribute
		{
			std::string name;
			std::string type;
			std::string value;
		};

		/** A single-part EXR as parts, put together with a sound offset table unless told otherwise. */
		struct CraftedExr
		{
			uint8_t flags = 0;
			std::vector<Attribute> attributes;
			std::vector<std::string> chunks;           // each with its own header
			std::vector<int64_t> offsetOverrides = {}; // replaces the first offsets of the table
			size_t cutTo = SIZE_MAX;                   // keeps only so many bytes

			Attribute* Find(const std::string& name)
			{
				for (Attribute& each : attributes)
				{
					if (each.name == name)
					{
						return &each;
					}
				}
				return nullptr;
			}

			void Remove(const std::string& name)
			{
				attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
				                                [&](const Attribute& each) { return each.name == name; }),
				                 attributes.end());
			}

			std::string Encode() const
			{
				std::string out = std::string("\x76\x2F\x31\x01\x02", 5) + char(flags) + std::string(2, '\0');
				for (const Attribute& each : attributes)
				{
					out += each.name + '\0' + each.type + '\0' + Bytes({int32_t(each.value.size())}) + each.value;
				}
				out += '\0';
				int64_t at = int64_t(out.size() + chunks.size() * 8);
				for (size_t i = 0; i < chunks.size(); ++i)
				{
					const int64_t offset = i < offsetOverrides.size() ? offsetOverrides[i] : at;
					out.append(reinterpret_cast<const char*>(&offset), 8);
					at += int64_t(chunks[i].size());
				}
				for (const std::string& chunk : chunks)
				{
					out += chunk;
				}
				return out.substr(0, cutTo);
			}
		};

		std::string Pixels(std::initializer_list<float> values)
		{
			std::string out;
			for (const float value : values)
			{
				out.append(reinterpret_cast<const char*>(&value), 4);
			}
			return out;
		}

		std::vector<Attribute> CommonAttributes(int width, int height)
		{
			return {{"channels", "chlist", Channel("Y", 2) + '\0'},
			        {"compression", "compression", std::string(1, '\0')},
			        {"dataWindow", "box2i", Bytes({0, 0, width - 1, height - 1})},
			        {"displayWindow", "box2i", Bytes({0, 0, width - 1, height - 1})},
			        {"lineOrder", "lineOrder", std::string(1, '\0')},
			        {"pixelAspectRatio", "float", Pixels({1.0f})},
			        {"screenWindowCenter", "v2f", Pixels({0.0f, 0.0f})},
			        {"screenWindowWidth", "float", Pixels({1.0f})}};
		}

		/** 2 x 2 px of one float channel, a row a chunk, uncompressed: 1 2 / 3 4. */
		CraftedExr ScanlineExr()
		{
			CraftedExr exr;
			exr.attributes = CommonAttributes(2, 2);
			exr.chunks = {Bytes({0, 8}) + Pixels({1, 2}), Bytes({1, 8}) + Pixels({3, 4})};
			return exr;
		}

		std::string Tile(int x, int y, int level, const std::string& pixels)
		{
			return Bytes({x, y, level, level, int32_t(pixels.size())}) + pixels;
		}

		/** 3 x 3 px in tiles of 2 x 2, one level: the right and bottom tiles are cut by the image's edge. */
		CraftedExr TiledExr()
		{
			CraftedExr exr;
			exr.flags = 0x02;
			exr.attributes = CommonAttributes(3, 3);
			exr.attributes.push_back({"tiles", "tiledesc", Bytes({2, 2}) + '\0'});
			exr.chunks = {Tile(0, 0, 0, Pixels({1, 2, 4, 5})), Tile(1, 0, 0, Pixels({3, 6})),
			              Tile(0, 1, 0, Pixels({7, 8})), Tile(1, 1, 0, Pixels({9}))};
			return exr;
		}

		/** 2 x 2 px in tiles of 2 x 2 with mip levels of 2 and 1 px. */
		CraftedExr MipmappedExr()
		{
			CraftedExr exr;
			exr.flags = 0x02;
			exr.attributes = CommonAttributes(2, 2);
			exr.attributes.push_back({"tiles", "tiledesc", Bytes({2, 2}) + '\x01'});
			exr.chunks = {Tile(0, 0, 0, Pixels({1, 2, 3, 4})), Tile(0, 0, 1, Pixels({2.5f}))};
			return exr;
		}

		bool Read(const std::string& file, std::vector<float>& rgba, int& width, int& height, std::string& error)
		{
			return ReadExrRgba(reinterpret_cast<const uint8_t*>(file.data()), file.size(), 4096, rgba, width, height,
			                   error);
		}

		std::vector<float> Grey(std::initializer_list<float> values)
		{
			std::vector<float> rgba;
			for (const float value : values)
			{
				rgba.insert(rgba.end(), {value, value, value, value});
			}
			return rgba;
		}

		TEST(ExrReader, ScanlineTiledAndMipmappedLayoutsDecode)
		{
			struct Case
			{
				const char* name;
				CraftedExr exr;
				int width;
				int height;
				std::vector<float> rgba;
			};
			CraftedExr withChunkCount = ScanlineExr();
			withChunkCount.attributes.push_back({"chunkCount", "int", Bytes({2})});
			CraftedExr withEmptyString = ScanlineExr();
			withEmptyString.attributes.push_back({"comments", "string", ""});
			const Case cases[] = {
			    {"scan lines", ScanlineExr(), 2, 2, Grey({1, 2, 3, 4})},
			    {"scan lines with chunkCount", withChunkCount, 2, 2, Grey({1, 2, 3, 4})},
			    {"an empty string attribute", withEmptyString, 2, 2, Grey({1, 2, 3, 4})},
			    {"tiles", TiledExr(), 3, 3, Grey({1, 2, 3, 4, 5, 6, 7, 8, 9})},
			    {"mip levels", MipmappedExr(), 2, 2, Grey({1, 2, 3, 4})},
			};
			for (const Case& c : cases)
			{
				std::vector<float> rgba;
				int width = 0;
				int height = 0;
				std::string error;
				ASSERT_TRUE(Read(c.exr.Encode(), rgba, width, height, error)) << c.name << ": " << error;
				EXPECT_EQ(width, c.width) << c.name;
				EXPECT_EQ(height, c.height) << c.name;
				EXPECT_EQ(rgba, c.rgba) << c.name;
			}
		}

		TEST(ExrReader, CraftedFilesAreRefusedWithTheirReason)
		{
			struct Case
			{
				const char* name;
				std::function<CraftedExr()> make;
				std::string reason;
			};
			const auto scanline = [](const std::function<void(CraftedExr&)>& change)
			{
				return [change]
				{
					CraftedExr exr = ScanlineExr();
					change(exr);
					return exr;
				};
			};
			const auto tiled = [](const std::function<void(CraftedExr&)>& change)
			{
				return [change]
				{
					CraftedExr exr = TiledExr();
					change(exr);
					return exr;
				};
			};
			const auto mipmapped = [](const std::function<void(CraftedExr&)>& change)
			{
				return [change]
				{
					CraftedExr exr = MipmappedExr();
					change(exr);
					return exr;
				};
			};
			const auto set = [](const std::string& name, const std::string& value)
			{ return [=](CraftedExr& exr) { exr.Find(name)->value = value; }; };
			const auto channels = [](const std::string& list)
			{ return [=](CraftedExr& exr) { exr.Find("channels")->value = list; }; };

			const Case cases[] = {
			    // Header structure.
			    {"a header without its end", scanline([](CraftedExr& exr) { exr.cutTo = 60; }), "invalid EXR header: "},
			    {"an attribute longer than the file", scanline([](CraftedExr& exr) { exr.cutTo = 8 + 9 + 7 + 4 + 10; }),
			     "invalid EXR header: 'channels' runs past the end of the file"},
			    {"an empty int attribute",
			     scanline(
			         [](CraftedExr& exr) {
				         exr.attributes.push_back({"frame", "int", ""});
			         }),
			     "invalid EXR header: empty attribute 'frame'"},
			    {"a repeated channel list",
			     scanline([](CraftedExr& exr) { exr.attributes.push_back(exr.attributes[0]); }),
			     "invalid EXR header: repeated attribute 'channels'"},
			    {"no line order", scanline([](CraftedExr& exr) { exr.Remove("lineOrder"); }),
			     "invalid EXR header: no 'lineOrder'"},
			    {"an empty string for the compression",
			     scanline(
			         [](CraftedExr& exr) {
				         *exr.Find("compression") = {"compression", "string", ""};
			         }),
			     "invalid EXR header: 'compression' is not of type 'compression'"},
			    {"too many attributes",
			     scanline(
			         [](CraftedExr& exr)
			         {
				         for (int i = 0; i < 1100; ++i)
				         {
					         exr.attributes.push_back({"a" + std::to_string(i), "int", Bytes({i})});
				         }
			         }),
			     "invalid EXR header: more than 1023 attributes"},
			    {"multi-part", scanline([](CraftedExr& exr) { exr.flags = 0x10; }),
			     "multi-part and deep EXR files are not supported"},

			    // Fixed-size values.
			    {"a two-byte compression", scanline(set("compression", std::string(2, '\x03'))),
			     "invalid EXR header: 'compression' is 2 bytes, not 1"},
			    {"a short data window", scanline(set("dataWindow", Bytes({0, 0, 1}))),
			     "invalid EXR header: 'dataWindow' is 12 bytes, not 16"},
			    {"a short display window", scanline(set("displayWindow", Bytes({0, 0}))),
			     "invalid EXR header: 'displayWindow' is 8 bytes, not 16"},
			    {"a short chunk count",
			     scanline(
			         [](CraftedExr& exr) {
				         exr.attributes.push_back({"chunkCount", "int", "\x02"});
			         }),
			     "invalid EXR header: 'chunkCount' is 1 bytes, not 4"},
			    {"a one-byte tile description", tiled(set("tiles", "\x94")),
			     "invalid EXR header: 'tiles' is 1 bytes, not 9"},

			    // Values the decoder cannot take.
			    {"PIZ compression", scanline(set("compression", "\x04")), "unsupported EXR compression 4"},
			    {"an unknown compression", scanline(set("compression", "\x09")), "unsupported EXR compression 9"},
			    {"an unknown line order", scanline(set("lineOrder", "\x03")), "unsupported EXR line order 3"},
			    {"an empty data window", scanline(set("dataWindow", Bytes({0, 0, -1, 1}))),
			     "invalid EXR header: empty data window"},
			    {"a data window wider than int", scanline(set("dataWindow", Bytes({INT_MIN, 0, INT_MAX, 1}))),
			     "image is 4294967296 x 2 px, larger than 4096 px a side"},
			    {"a chunk count larger than the image's",
			     scanline(
			         [](CraftedExr& exr) {
				         exr.attributes.push_back({"chunkCount", "int", Bytes({INT_MAX})});
			         }),
			     "invalid EXR header: chunkCount 2147483647 where the image has 2 chunks"},
			    {"seventeen float channels of 4096 px",
			     scanline(
			         [](CraftedExr& exr)
			         {
				         std::string list;
				         for (char name = 'A'; name < 'A' + 17; ++name)
				         {
					         list += Channel(std::string(1, name), 2);
				         }
				         exr.Find("channels")->value = list + '\0';
				         exr.Find("dataWindow")->value = Bytes({0, 0, 4095, 4095});
			         }),
			     "unsupported EXR: its 17 channels of 4096 x 4096 px take more than 1024 MiB to decode"},

			    // Channel lists.
			    {"an unknown pixel type", scanline(channels(Channel("Y", 3) + '\0')),
			     "unsupported EXR pixel type 3 in channel 'Y'"},
			    {"a negative pixel type", scanline(channels(Channel("Y", -1) + '\0')),
			     "unsupported EXR pixel type -1 in channel 'Y'"},
			    {"a subsampled channel", scanline(channels(Channel("Y", 2, 2, 1) + '\0')),
			     "unsupported EXR channel sampling in 'Y'"},
			    {"a truncated channel", scanline(channels(Channel("Y", 2).substr(0, 10))),
			     "invalid EXR header: truncated channel 'Y'"},
			    {"a channel list without its end", scanline(channels(Channel("Y", 2))),
			     "invalid EXR header: the channel list has no end"},
			    {"bytes after the channel list", scanline(channels(Channel("Y", 2) + '\0' + "junk")),
			     "invalid EXR header: bytes after the end of the channel list"},
			    {"no channels", scanline(channels(std::string(1, '\0'))), "the EXR has no channels"},

			    // Tiles.
			    {"a tiled file without tiles", tiled([](CraftedExr& exr) { exr.Remove("tiles"); }),
			     "invalid EXR header: a tiled file without 'tiles'"},
			    {"a scan-line file with tiles", tiled([](CraftedExr& exr) { exr.flags = 0; }),
			     "invalid EXR header: a scan-line file with 'tiles'"},
			    {"a fourth level mode", tiled(set("tiles", Bytes({2, 2}) + '\x03')), "unsupported EXR tile mode 3"},
			    {"a third rounding mode", tiled(set("tiles", Bytes({2, 2}) + '\x20')), "unsupported EXR tile mode 32"},
			    {"tiles of no width", tiled(set("tiles", Bytes({0, 2}) + '\0')), "unsupported EXR tile size 0 x 2"},
			    {"tiles as wide as int", tiled(set("tiles", Bytes({INT_MAX, 2}) + '\0')),
			     "unsupported EXR tile size 2147483647 x 2"},
			    {"tiles wider than int", tiled(set("tiles", Bytes({-1, 2}) + '\0')),
			     "unsupported EXR tile size 4294967295 x 2"},

			    // Offset tables and chunk headers.
			    {"a truncated offset table", scanline([](CraftedExr& exr) { exr.cutTo = exr.Encode().size() - 40; }),
			     "invalid EXR offset table: truncated"},
			    {"a zero tile offset", tiled([](CraftedExr& exr) { exr.offsetOverrides = {0}; }),
			     "invalid EXR chunk 0: its offset lies outside the file"},
			    {"a tile offset past the end", tiled([](CraftedExr& exr) { exr.offsetOverrides = {1 << 20}; }),
			     "invalid EXR chunk 0: its offset lies outside the file"},
			    {"a zero row offset", scanline([](CraftedExr& exr) { exr.offsetOverrides = {0}; }),
			     "invalid EXR chunk 0: its offset lies outside the file"},
			    {"a tile outside the grid",
			     tiled(
			         [](CraftedExr& exr) {
				         exr.chunks[1] = Tile(2, 0, 0, Pixels({3, 6}));
			         }),
			     "invalid EXR chunk 1: not the tile the offset table places there"},
			    {"a tile at a negative place",
			     tiled([](CraftedExr& exr) { exr.chunks[3] = Tile(-1, 1, 0, Pixels({9})); }),
			     "invalid EXR chunk 3: not the tile the offset table places there"},
			    {"a tile of another level",
			     mipmapped([](CraftedExr& exr) { exr.chunks[1] = Tile(0, 0, 2, Pixels({2.5f})); }),
			     "invalid EXR chunk 1: not the tile the offset table places there"},
			    {"rows in the wrong chunk",
			     scanline(
			         [](CraftedExr& exr) {
				         exr.chunks[1] = Bytes({0, 8}) + Pixels({3, 4});
			         }),
			     "invalid EXR chunk 1: not the rows the offset table places there"},
			    {"a chunk longer than the file",
			     scanline(
			         [](CraftedExr& exr) {
				         exr.chunks[1] = Bytes({1, 9}) + Pixels({3, 4});
			         }),
			     "invalid EXR chunk 1: its data does not fit in the file"},
			    {"an uncompressed chunk short of its last value",
			     scanline(
			         [](CraftedExr& exr)
			         {
				         exr.Find("channels")->value = Channel("ID", 0) + '\0';
				         exr.chunks[1] = Bytes({1, 7}) + Pixels({3, 4}).substr(0, 7);
			         }),
			     "invalid EXR chunk 1: 7 bytes for 8 bytes of pixels"},
			    {"a compressed chunk larger than its pixels",
			     scanline(
			         [](CraftedExr& exr)
			         {
				         exr.Find("compression")->value = "\x01";
				         exr.chunks[0] = Bytes({0, 9}) + Pixels({1, 2}) + '\x7F';
			         }),
			     "invalid EXR chunk 0: 9 bytes for 8 bytes of pixels"},
			    {"an empty chunk",
			     scanline(
			         [](CraftedExr& exr) {
				         exr.chunks[1] = Bytes({1, 0});
			         }),
			     "invalid EXR chunk 1: its data does not fit in the file"},
			};
			for (const Case& c : cases)
			{
				std::vector<float> rgba;
				int width = 0;
				int height = 0;
				std::string error;
				EXPECT_FALSE(Read(c.make().Encode(), rgba, width, height, error)) << c.name;
				EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.name << ": " << error;
			}
		}

		TEST(ExrReader, FuzzSeedsAreReadOrRefusedAndPastCrashesRefused)
		{
			// The seeds of the EXR fuzz harness; those named crash_* once stopped or corrupted the decoder.
			const std::filesystem::path seeds =
			    std::filesystem::path(OSTRA_SOURCE_DIR) / "Tests/Fuzz/Corpus/fuzz_viewer_exr";
			int crashes = 0;
			for (const auto& entry : std::filesystem::directory_iterator(seeds))
			{
				std::ifstream in(entry.path(), std::ios::binary);
				const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
				std::vector<float> rgba;
				int width = 0;
				int height = 0;
				std::string error;
				const bool read = Read(input, rgba, width, height, error);
				if (entry.path().filename().string().rfind("crash_", 0) == 0)
				{
					++crashes;
					EXPECT_FALSE(read) << entry.path();
					EXPECT_FALSE(error.empty()) << entry.path();
				}
			}
			EXPECT_GT(crashes, 0);
		}
	} // namespace
} // namespace ostra::viewer
