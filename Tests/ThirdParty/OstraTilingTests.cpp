// Panorama tiling of the companion library: names, folders, pixels and failures.

#include "ThirdPartyTestUtils.h"
#include "ostra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
	// A 64 x 32 panorama: every 8 x 8 tile has its own colour, so a tile's pixels tell where it came from.
	void TileColour(int X, int Y, float* P)
	{
		const int Column = X / 8;
		const int Band = Y / 8; // from the top
		P[0] = 0.1f * static_cast<float>(Column + 1);
		P[1] = 0.2f * static_cast<float>(Band + 1);
		P[2] = 0.5f;
	}

	std::vector<std::string> ExpectedNames(const std::string& Hash, const std::string& Ext)
	{
		std::vector<std::string> Names;
		for (int Row = 0; Row < 4; ++Row)
		{
			for (int Column = 0; Column < 8; ++Column)
			{
				Names.push_back("8/" + Hash + "_" + std::to_string(Column) + "_" + std::to_string(Row) + "." + Ext);
			}
		}
		Names.push_back(Hash + "_node.jpg");
		Names.push_back(Hash + "_preview.jpg");
		std::sort(Names.begin(), Names.end());
		return Names;
	}

	struct OstraLibTiling : ::testing::Test
	{
		ostratest::ScratchDir Dir;
		std::string Input;
		std::string Out;

		void SetUp() override
		{
			Input = Dir / "abc_equirect.exr";
			Out = Dir / "out";
			ASSERT_TRUE(ostratest::WriteExr(Input, 64, 32, TileColour));
		}

		int Tile(int Format, const char* Tool, std::string& Hash)
		{
			char Buffer[65];
			std::memset(Buffer, 0, sizeof(Buffer));
			const int Rc = ostra_capture_tile_and_encode(Input.c_str(), 2, Out.c_str(), Format, Tool, Buffer, 65);
			Hash = Buffer;
			return Rc;
		}
	};
} // namespace

TEST_F(OstraLibTiling, WritesTheGridAndImagesUnderTheInputsHash)
{
	struct Case
	{
		int Format;
		const char* Ext;
		const char* Tool;
	};
	const Case Cases[] = {
	    {OSTRA_TILE_JPEG, "jpg", nullptr}, {OSTRA_TILE_EXR, "exr", nullptr}, {OSTRA_TILE_KTX2, "ktx2", OSTRA_KTX_TOOL}};
	const std::string InputHash = ostratest::Sha256Hex(ostratest::ReadText(Input));
	for (const Case& C : Cases)
	{
		fs::remove_all(Out);
		std::string Hash;
		ASSERT_EQ(Tile(C.Format, C.Tool, Hash), 0) << C.Ext << ": " << ostra_last_error_message();
		EXPECT_EQ(Hash, InputHash);
		// Exactly the 34 files, nothing left over (no intermediate EXR or temporary file).
		EXPECT_EQ(ostratest::ListFiles(Out), ExpectedNames(Hash, C.Ext)) << C.Ext;
	}
	// Nothing is written beside the output folder.
	EXPECT_EQ(ostratest::ListFiles(Dir.Path()).size(), 1u + ExpectedNames("h", "x").size());
}

TEST_F(OstraLibTiling, RowZeroIsTheBottomBandAndFloatTilesHoldACEScg)
{
	std::string Hash;
	ASSERT_EQ(Tile(OSTRA_TILE_EXR, nullptr, Hash), 0) << ostra_last_error_message();
	struct Case
	{
		int Column;
		int Row;
	};
	for (const Case C : {Case{0, 3}, Case{0, 0}, Case{7, 1}})
	{
		std::vector<float> Rgba;
		int W = 0;
		int H = 0;
		const std::string Name =
		    Out + "/8/" + Hash + "_" + std::to_string(C.Column) + "_" + std::to_string(C.Row) + ".exr";
		ASSERT_TRUE(ostratest::ReadExr(Name, Rgba, W, H)) << Name;
		ASSERT_EQ(W, 8);
		ASSERT_EQ(H, 8);
		const float R = 0.1f * static_cast<float>(C.Column + 1);
		const float G = 0.2f * static_cast<float>(3 - C.Row + 1);
		const float B = 0.5f;
		EXPECT_NEAR(Rgba[0], 0.6131157f * R + 0.33951008f * G + 0.0473748f * B, 2e-3f);
		EXPECT_NEAR(Rgba[1], 0.07019716f * R + 0.916355f * G + 0.01344913f * B, 2e-3f);
		EXPECT_NEAR(Rgba[2], 0.02061908f * R + 0.10958f * G + 0.86980075f * B, 2e-3f);
	}
}

TEST_F(OstraLibTiling, RefusesWhatItCannotTile)
{
	ostratest::WriteExr(Dir / "square.exr", 32, 32, TileColour);
	ostratest::WriteText(Dir / "notexr.exr", "not an image");
	struct Case
	{
		std::string InputPath;
		int Source;
		int Format;
		const char* Tool;
		int Code;
	};
	const Case Cases[] = {
	    {Dir / "square.exr", 2, OSTRA_TILE_JPEG, nullptr, OSTRA_E_FORMAT},
	    {Dir / "notexr.exr", 2, OSTRA_TILE_JPEG, nullptr, OSTRA_E_FORMAT},
	    {Dir / "missing.exr", 2, OSTRA_TILE_JPEG, nullptr, OSTRA_E_IO},
	    {Input, 1, OSTRA_TILE_JPEG, nullptr, OSTRA_E_ARGUMENT},
	    {Input, 2, 3, nullptr, OSTRA_E_ARGUMENT},
	    {Input, 2, OSTRA_TILE_KTX2, nullptr, OSTRA_E_ARGUMENT},
	};
	for (const Case& C : Cases)
	{
		char Hash[65] = {};
		EXPECT_EQ(ostra_capture_tile_and_encode(C.InputPath.c_str(), C.Source, Out.c_str(), C.Format, C.Tool, Hash, 65),
		          C.Code)
		    << C.InputPath << " " << C.Source << " " << C.Format;
		EXPECT_STREQ(Hash, "");
		ASSERT_NE(ostra_last_error_message(), nullptr);
		EXPECT_FALSE(fs::exists(Out) && !ostratest::ListFiles(Out).empty());
	}
}

TEST_F(OstraLibTiling, AnExrWhosePixelsCannotBeDecodedLeaksNothing)
{
	// 128 x 128 x 4 float channels: a quarter of a megabyte per call when the channels leak.
	ASSERT_TRUE(ostratest::WriteExrWithBadPixels(Input, 128));
	std::string Hash;
	ASSERT_EQ(Tile(OSTRA_TILE_EXR, nullptr, Hash), OSTRA_E_FORMAT);
	const size_t Before = ostratest::HeapBytesInUse();
	for (int I = 0; I < 20; ++I)
	{
		ASSERT_EQ(Tile(OSTRA_TILE_EXR, nullptr, Hash), OSTRA_E_FORMAT);
	}
	EXPECT_LT(ostratest::HeapBytesInUse(), Before + (1u << 20));
}

TEST_F(OstraLibTiling, AFailingKtxToolFailsTheCallWithItsMessage)
{
	std::string Hash;
	const std::string Tool = Dir / "no-such-tool";
	EXPECT_EQ(Tile(OSTRA_TILE_KTX2, Tool.c_str(), Hash), OSTRA_E_TOOL);
	ASSERT_NE(ostra_last_error_message(), nullptr);
	EXPECT_NE(std::strstr(ostra_last_error_message(), "no-such-tool"), nullptr);
	// The hidden tool inputs are cleaned up even when the tool never ran.
	for (const std::string& Name : ostratest::ListFiles(Out))
	{
		EXPECT_EQ(Name.find(".source.exr"), std::string::npos) << Name;
	}
}

TEST_F(OstraLibTiling, ATileFolderThatIsALinkIsNotWrittenThrough)
{
	fs::create_directories(Out);
	fs::create_directories(Dir / "elsewhere");
	fs::create_directory_symlink(Dir / "elsewhere", Out + "/8");
	std::string Hash;
	EXPECT_EQ(Tile(OSTRA_TILE_JPEG, nullptr, Hash), OSTRA_E_IO);
	EXPECT_TRUE(ostratest::ListFiles(Dir / "elsewhere").empty());
}
