// The ktx tool: its one accepted command line, the KTX2 file it writes, and its failures.

#include "CraftedExr.h"
#include "KtxInput.h"
#include "ThirdPartyTestUtils.h"

#include <astcenc.h>
#include <tinyexr.h>
#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	template <typename T> T Read(const std::string& Bytes, size_t Offset)
	{
		T V;
		std::memcpy(&V, Bytes.data() + Offset, sizeof(T));
		return V;
	}

	std::vector<std::string> CreateArgs(const std::string& In, const std::string& Out)
	{
		return {"create", "--format", "R16G16B16_SFLOAT", "--assign-tf",   "linear",
		        "--zstd", "18",       "--encode",         "uastc-hdr-4x4", In,
		        Out};
	}

	// Smooth content from dark to values well above 1, as a panorama's sky holds.
	void HdrColour(int X, int Y, float* P)
	{
		P[0] = 0.05f * std::exp2(0.25f * static_cast<float>(X)); // 0.05 .. 1.1
		P[1] = 0.2f + 0.05f * static_cast<float>(Y);
		P[2] = 4.0f + 2.0f * std::sin(0.1f * static_cast<float>(X + Y));
		P[3] = 0.25f; // dropped: the format has no alpha
	}

	/** astcenc's blocks of the whole image at Path, as the general EXR reader decodes it, made at once. */
	std::vector<uint8_t> BlocksOfWholeImage(const std::string& Path)
	{
		std::vector<float> Source;
		int W = 0;
		int H = 0;
		if (!ostratest::ReadExr(Path, Source, W, H))
		{
			ADD_FAILURE() << "cannot read " << Path;
			return {};
		}
		for (size_t i = 3; i < Source.size(); i += 4)
		{
			Source[i] = 1.0f;
		}
		astcenc_config Config;
		EXPECT_EQ(astcenc_config_init(ASTCENC_PRF_HDR_RGB_LDR_A, 4, 4, 1, ASTCENC_PRE_MEDIUM, 0, &Config),
		          ASTCENC_SUCCESS);
		astcenc_context* Context = nullptr;
		EXPECT_EQ(astcenc_context_alloc(&Config, 1, &Context), ASTCENC_SUCCESS);
		void* Slices[1] = {Source.data()};
		astcenc_image Image{static_cast<unsigned>(W), static_cast<unsigned>(H), 1, ASTCENC_TYPE_F32, Slices};
		const astcenc_swizzle Swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_1};
		std::vector<uint8_t> Whole(static_cast<size_t>((W + 3) / 4) * ((H + 3) / 4) * 16);
		EXPECT_EQ(astcenc_compress_image(Context, &Image, &Swizzle, Whole.data(), Whole.size(), 0), ASTCENC_SUCCESS);
		astcenc_context_free(Context);
		return Whole;
	}

	/** The blocks a KTX2 file holds (its one level, Zstandard-supercompressed). */
	std::vector<uint8_t> BlocksOfKtx2(const std::string& File)
	{
		const uint64_t Offset = Read<uint64_t>(File, 80);
		const uint64_t Length = Read<uint64_t>(File, 88);
		std::vector<uint8_t> Blocks(Read<uint64_t>(File, 96));
		if (Offset + Length > File.size() ||
		    ZSTD_decompress(Blocks.data(), Blocks.size(), File.data() + Offset, Length) != Blocks.size())
		{
			ADD_FAILURE() << "the level does not decompress";
			return {};
		}
		return Blocks;
	}

	struct KtxTool : ::testing::Test
	{
		ostratest::ScratchDir Dir;
		std::string Input;
		std::string Output;

		void SetUp() override
		{
			Input = Dir / "tile.exr";
			Output = Dir / "tile.ktx2";
			ASSERT_TRUE(ostratest::WriteExr(Input, 18, 10, HdrColour)); // not a multiple of the block size
		}
	};
} // namespace

TEST_F(KtxTool, WritesAZstdAstcHdrKtx2ThatDecodesToTheInput)
{
	std::string Err;
	ASSERT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(Input, Output), &Err), 0) << Err;
	const std::string File = ostratest::ReadText(Output);
	ASSERT_GE(File.size(), 104u);
	const unsigned char Id[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
	EXPECT_EQ(std::memcmp(File.data(), Id, 12), 0);
	EXPECT_EQ(Read<uint32_t>(File, 12), 1000066000u); // ASTC 4x4 SFLOAT
	EXPECT_EQ(Read<uint32_t>(File, 20), 18u);
	EXPECT_EQ(Read<uint32_t>(File, 24), 10u);
	EXPECT_EQ(Read<uint32_t>(File, 36), 1u); // faceCount
	EXPECT_EQ(Read<uint32_t>(File, 40), 1u); // levelCount
	EXPECT_EQ(Read<uint32_t>(File, 44), 2u); // Zstandard

	// Data format descriptor: ASTC model, BT.709, linear transfer, 4 x 4 blocks of 16 bytes.
	const uint32_t DfdOffset = Read<uint32_t>(File, 48);
	const uint32_t DfdLength = Read<uint32_t>(File, 52);
	ASSERT_EQ(DfdLength, 44u);
	ASSERT_EQ(Read<uint32_t>(File, DfdOffset), 44u);
	const uint32_t ModelWord = Read<uint32_t>(File, DfdOffset + 12);
	EXPECT_EQ(ModelWord & 0xFF, 162u);
	EXPECT_EQ((ModelWord >> 8) & 0xFF, 1u);
	EXPECT_EQ((ModelWord >> 16) & 0xFF, 1u);
	EXPECT_EQ(Read<uint32_t>(File, DfdOffset + 16) & 0xFFFF, 0x0303u);
	EXPECT_EQ(Read<uint32_t>(File, DfdOffset + 20), 16u);

	const uint64_t Offset = Read<uint64_t>(File, 80);
	const uint64_t Length = Read<uint64_t>(File, 88);
	const uint64_t Uncompressed = Read<uint64_t>(File, 96);
	ASSERT_LE(Offset + Length, File.size());
	const size_t Expected = ((18 + 3) / 4) * ((10 + 3) / 4) * 16;
	ASSERT_EQ(Uncompressed, Expected);
	std::vector<uint8_t> Blocks(Expected);
	ASSERT_EQ(ZSTD_decompress(Blocks.data(), Blocks.size(), File.data() + Offset, Length), Expected);

	astcenc_config Config;
	ASSERT_EQ(astcenc_config_init(ASTCENC_PRF_HDR, 4, 4, 1, ASTCENC_PRE_FAST, ASTCENC_FLG_DECOMPRESS_ONLY, &Config),
	          ASTCENC_SUCCESS);
	astcenc_context* Context = nullptr;
	ASSERT_EQ(astcenc_context_alloc(&Config, 1, &Context), ASTCENC_SUCCESS);
	std::vector<float> Decoded(18 * 10 * 4);
	void* Slices[1] = {Decoded.data()};
	astcenc_image Image{18, 10, 1, ASTCENC_TYPE_F32, Slices};
	const astcenc_swizzle Swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
	ASSERT_EQ(astcenc_decompress_image(Context, Blocks.data(), Blocks.size(), &Image, &Swizzle, 0), ASTCENC_SUCCESS);
	astcenc_context_free(Context);

	std::vector<float> Source;
	int W = 0;
	int H = 0;
	ASSERT_TRUE(ostratest::ReadExr(Input, Source, W, H));
	// ASTC HDR keeps smooth content within a few percent of each value (dim channels beside
	// bright ones in one block lose the most).
	double SumRelative = 0.0;
	double MaxRelative = 0.0;
	for (size_t i = 0; i < Source.size() / 4; ++i)
	{
		for (int c = 0; c < 3; ++c)
		{
			const double Relative = std::fabs(Decoded[4 * i + c] - Source[4 * i + c]) / Source[4 * i + c];
			SumRelative += Relative;
			MaxRelative = std::max(MaxRelative, Relative);
		}
		EXPECT_NEAR(Decoded[4 * i + 3], 1.0f, 1e-3f);
	}
	EXPECT_LT(SumRelative / (Source.size() / 4 * 3), 0.04);
	EXPECT_LT(MaxRelative, 0.15);
}

TEST_F(KtxTool, RefusesAnyOtherCommandLineWithoutWritingOutput)
{
	const auto With = [&](size_t Index, const std::string& Value)
	{
		std::vector<std::string> Args = CreateArgs(Input, Output);
		Args[Index] = Value;
		return Args;
	};
	std::vector<std::string> Missing = CreateArgs(Input, Output);
	Missing.erase(Missing.begin() + 3, Missing.begin() + 5); // no --assign-tf
	std::vector<std::string> Extra = CreateArgs(Input, Output);
	Extra.push_back("third.ktx2");
	std::vector<std::string> Twice = CreateArgs(Input, Output);
	Twice.insert(Twice.begin() + 1, {"--zstd", "18"});
	const std::vector<std::vector<std::string>> Cases = {
	    {},
	    With(0, "extract"),
	    With(2, "R8G8B8_UNORM"),
	    With(4, "srgb"),
	    With(6, "0"),
	    With(6, "23"),
	    With(6, "x"),
	    With(8, "basis-lz"),
	    With(1, "--quality"),
	    Missing,
	    Extra,
	    Twice,
	    {"create", "--format", "R16G16B16_SFLOAT", "--assign-tf", "linear", "--zstd", "18", "--encode"},
	};
	for (const std::vector<std::string>& Args : Cases)
	{
		std::string Err;
		EXPECT_NE(ostratest::RunProgram(OSTRA_KTX_TOOL, Args, &Err), 0);
		EXPECT_NE(Err.find("ktx: "), std::string::npos) << Err;
		EXPECT_NE(Err.find("Usage: ktx create"), std::string::npos) << Err;
		EXPECT_FALSE(std::filesystem::exists(Output));
	}
}

TEST_F(KtxTool, UnreadableInputOrOutputFailsAndLeavesNothingBehind)
{
	ostratest::WriteText(Dir / "broken.exr", "not an exr");
	struct Case
	{
		std::string In;
		std::string Out;
	};
	const Case Cases[] = {
	    {Dir / "missing.exr", Output},
	    {Dir / "broken.exr", Output},
	    {Input, Dir / "no-such-folder/tile.ktx2"},
	};
	for (const Case& C : Cases)
	{
		std::string Err;
		EXPECT_NE(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(C.In, C.Out), &Err), 0) << C.In;
		EXPECT_NE(Err.find("ktx: "), std::string::npos) << Err;
		EXPECT_EQ(ostratest::ListFiles(Dir.Path()), (std::vector<std::string>{"broken.exr", "tile.exr"}));
	}
}

TEST_F(KtxTool, ReplacesAnExistingOutputWhole)
{
	ostratest::WriteText(Output, std::string(100000, 'x'));
	ASSERT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(Input, Output)), 0);
	const std::string File = ostratest::ReadText(Output);
	EXPECT_EQ(Read<uint32_t>(File, 12), 1000066000u);
	EXPECT_LT(File.size(), 100000u);
}

// The tool encodes and supercompresses a tile in bands of rows, each band's blocks compressed while the
// next band is encoded. A tile tall enough for several bands, its last block row cut short, must hold
// exactly the blocks astcenc makes of the whole image at once, in one Zstandard frame that states its size,
// and the same bytes on every run.
TEST_F(KtxTool, BandedTileHoldsTheBlocksOfTheWholeImage)
{
	constexpr int W = 1024;
	constexpr int H = 138;
	ASSERT_TRUE(ostratest::WriteExr(Input, W, H,
	                                [](int X, int Y, float* P)
	                                {
		                                P[0] = 0.1f + 0.004f * static_cast<float>(X % 300);
		                                P[1] = 0.5f + 3.0f * std::sin(0.05f * static_cast<float>(X + 3 * Y));
		                                P[2] = 8.0f * std::exp(-0.001f * static_cast<float>((X - 500) * (X - 500))) +
		                                       0.02f * static_cast<float>(Y);
	                                }));
	std::string Err;
	ASSERT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(Input, Output), &Err), 0) << Err;
	const std::string File = ostratest::ReadText(Output);
	// The frame's blocks end where the bands end, however the supercompression kept up with the
	// encoder: runs of the same tile give the same bytes.
	for (int Run = 0; Run < 3; ++Run)
	{
		const std::string Again = Dir / ("again_" + std::to_string(Run) + ".ktx2");
		ASSERT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(Input, Again), &Err), 0) << Err;
		EXPECT_TRUE(ostratest::ReadText(Again) == File) << "run " << Run;
	}
	const uint64_t Offset = Read<uint64_t>(File, 80);
	const uint64_t Length = Read<uint64_t>(File, 88);
	const size_t Expected = (W / 4) * ((H + 3) / 4) * 16;
	ASSERT_EQ(Read<uint64_t>(File, 96), Expected);
	ASSERT_LE(Offset + Length, File.size());
	EXPECT_EQ(ZSTD_getFrameContentSize(File.data() + Offset, Length), Expected);
	EXPECT_EQ(ZSTD_findFrameCompressedSize(File.data() + Offset, Length), Length); // one frame, nothing after
	std::vector<uint8_t> Blocks(Expected);
	ASSERT_EQ(ZSTD_decompress(Blocks.data(), Blocks.size(), File.data() + Offset, Length), Expected);

	EXPECT_TRUE(Blocks == BlocksOfWholeImage(Input));
}

namespace
{
	/** How a test EXR is laid out: its channels (names in the file's sorted order) and each one's stored type,
	 * its compression, how far its data window is moved from the origin, and whether its pixels are noise
	 * (which does not deflate: such chunks are stored as they are). */
	struct FExrLayout
	{
		const char* Name;
		std::vector<std::pair<std::string, int>> Channels;
		int Compression = TINYEXR_COMPRESSIONTYPE_ZIP;
		int Shift = 0;
		bool bNoise = false;
	};

	bool WriteLayout(const std::string& Path, const FExrLayout& Layout, int Width, int Height)
	{
		const size_t Pixels = static_cast<size_t>(Width) * Height;
		std::vector<std::vector<float>> Planes;
		std::vector<EXRChannelInfo> Infos(Layout.Channels.size());
		std::vector<int> InputTypes(Layout.Channels.size(), TINYEXR_PIXELTYPE_FLOAT);
		std::vector<int> StoredTypes;
		uint32_t Seed = 99;
		for (size_t C = 0; C < Layout.Channels.size(); ++C)
		{
			std::vector<float> Plane(Pixels);
			for (size_t I = 0; I < Pixels; ++I)
			{
				const int X = static_cast<int>(I % Width);
				const int Y = static_cast<int>(I / Width);
				Seed = Seed * 1664525u + 1013904223u;
				Plane[I] = Layout.bNoise ? 0.01f + 6.0f * static_cast<float>(Seed >> 8) / 16777216.0f
				                         : 0.1f + 0.3f * static_cast<float>(C) +
				                               2.0f * std::sin(0.07f * static_cast<float>(X + 2 * Y + 5 * C));
			}
			Planes.push_back(std::move(Plane));
			std::snprintf(Infos[C].name, sizeof(Infos[C].name), "%s", Layout.Channels[C].first.c_str());
			StoredTypes.push_back(Layout.Channels[C].second);
		}
		std::vector<unsigned char*> Images;
		for (std::vector<float>& Plane : Planes)
		{
			Images.push_back(reinterpret_cast<unsigned char*>(Plane.data()));
		}
		EXRHeader Header;
		InitEXRHeader(&Header);
		Header.num_channels = static_cast<int>(Infos.size());
		Header.channels = Infos.data();
		Header.pixel_types = InputTypes.data();
		Header.requested_pixel_types = StoredTypes.data();
		Header.compression_type = Layout.Compression;
		EXRImage Image;
		InitEXRImage(&Image);
		Image.num_channels = Header.num_channels;
		Image.images = Images.data();
		Image.width = Width;
		Image.height = Height;
		unsigned char* Memory = nullptr;
		const char* Err = nullptr;
		const size_t Size = SaveEXRImageToMemory(&Image, &Header, &Memory, &Err);
		if (Size == 0)
		{
			ADD_FAILURE() << (Err ? Err : "SaveEXRImageToMemory failed");
			FreeEXRErrorMessage(Err);
			return false;
		}
		std::string Bytes(reinterpret_cast<const char*>(Memory), Size);
		std::free(Memory);
		if (Layout.Shift != 0)
		{
			// The data window and every chunk's first row move together, as a crop's would.
			const size_t Window = Bytes.find(std::string("dataWindow\0box2i\0", 17)) + 17 + 4;
			for (int I = 0; I < 4; ++I)
			{
				const int32_t Moved = Read<int32_t>(Bytes, Window + 4 * I) + Layout.Shift;
				std::memcpy(&Bytes[Window + 4 * I], &Moved, 4);
			}
			EXRVersion Version;
			EXRHeader Parsed;
			InitEXRHeader(&Parsed);
			const unsigned char* Data = reinterpret_cast<const unsigned char*>(Bytes.data());
			if (ParseEXRVersionFromMemory(&Version, Data, Bytes.size()) != TINYEXR_SUCCESS ||
			    ParseEXRHeaderFromMemory(&Parsed, &Version, Data, Bytes.size(), &Err) != TINYEXR_SUCCESS)
			{
				ADD_FAILURE() << "cannot parse the header just written";
				return false;
			}
			const size_t TableAt = 8 + Parsed.header_len;
			FreeEXRHeader(&Parsed);
			const int Rows = Layout.Compression == TINYEXR_COMPRESSIONTYPE_ZIP ? 16 : 1;
			for (int Chunk = 0; Chunk < (Height + Rows - 1) / Rows; ++Chunk)
			{
				const uint64_t At = Read<uint64_t>(Bytes, TableAt + 8 * Chunk);
				const int32_t Y = Read<int32_t>(Bytes, At) + Layout.Shift;
				std::memcpy(&Bytes[At], &Y, 4);
			}
		}
		ostratest::WriteText(Path, Bytes);
		return true;
	}
} // namespace

// Tiles as the tiler writes them are read straight from their half floats; every other layout through the
// general reader. Either way the tool must encode exactly the image the general reader decodes.
TEST_F(KtxTool, EveryLayoutGivesTheBlocksOfTheImageItHolds)
{
	constexpr int Half = TINYEXR_PIXELTYPE_HALF;
	constexpr int Float = TINYEXR_PIXELTYPE_FLOAT;
	const FExrLayout Layouts[] = {
	    {"A, B, G, R halves, deflated 16 rows to a chunk", {{"A", Half}, {"B", Half}, {"G", Half}, {"R", Half}}},
	    {"B, G, R halves, one row to a chunk", {{"B", Half}, {"G", Half}, {"R", Half}}, TINYEXR_COMPRESSIONTYPE_ZIPS},
	    {"uncompressed halves", {{"A", Half}, {"B", Half}, {"G", Half}, {"R", Half}}, TINYEXR_COMPRESSIONTYPE_NONE},
	    {"noise that does not deflate, stored as it is",
	     {{"A", Half}, {"B", Half}, {"G", Half}, {"R", Half}},
	     TINYEXR_COMPRESSIONTYPE_ZIP,
	     0,
	     true},
	    {"a data window away from the origin",
	     {{"B", Half}, {"G", Half}, {"R", Half}},
	     TINYEXR_COMPRESSIONTYPE_ZIP,
	     -37},
	    {"an extra channel", {{"B", Half}, {"G", Half}, {"R", Half}, {"Z", Half}}},
	    {"a float channel", {{"B", Half}, {"G", Float}, {"R", Half}}},
	    {"float channels, one row to a chunk",
	     {{"B", Float}, {"G", Float}, {"R", Float}},
	     TINYEXR_COMPRESSIONTYPE_ZIPS},
	};
	for (const FExrLayout& Layout : Layouts)
	{
		const std::string In = Dir / "layout.exr";
		ASSERT_TRUE(WriteLayout(In, Layout, 70, 45)) << Layout.Name;
		std::string Err;
		ASSERT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(In, Output), &Err), 0) << Layout.Name << ": " << Err;
		EXPECT_TRUE(BlocksOfKtx2(ostratest::ReadText(Output)) == BlocksOfWholeImage(In)) << Layout.Name;
	}
}

// A tile whose deflated pixels were damaged fails as the general reader fails on it, leaving no output.
TEST_F(KtxTool, ADamagedChunkFailsWithTheReadersError)
{
	const std::string In = Dir / "damaged.exr";
	ASSERT_TRUE(WriteLayout(In,
	                        {"damaged",
	                         {{"A", TINYEXR_PIXELTYPE_HALF},
	                          {"B", TINYEXR_PIXELTYPE_HALF},
	                          {"G", TINYEXR_PIXELTYPE_HALF},
	                          {"R", TINYEXR_PIXELTYPE_HALF}}},
	                        64, 64));
	std::string Bytes = ostratest::ReadText(In);
	for (size_t I = Bytes.size() - 200; I < Bytes.size() - 100; ++I)
	{
		Bytes[I] = static_cast<char>(Bytes[I] ^ 0x5A);
	}
	ostratest::WriteText(In, Bytes);
	std::string Err;
	EXPECT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(In, Output), &Err), 3);
	EXPECT_NE(Err.find("ktx: cannot read '" + In + "' as an EXR image"), std::string::npos) << Err;
	EXPECT_FALSE(std::filesystem::exists(Output));
}

namespace
{
	using ostratest::CraftExr;
	using ostratest::CraftScanlines;
	using ostratest::CraftTile;
	using ostratest::Int32s;

	/** Float bytes of the grey image's pixels in the rectangle, row by row. */
	std::string GreyPixels(int X0, int Y0, int Width, int Height)
	{
		std::string Out;
		for (int Y = Y0; Y < Y0 + Height; ++Y)
		{
			for (int X = X0; X < X0 + Width; ++X)
			{
				const float Value = 0.05f * std::exp2(0.7f * static_cast<float>(X)) + 0.4f * static_cast<float>(Y);
				Out.append(reinterpret_cast<const char*>(&Value), 4);
			}
		}
		return Out;
	}
} // namespace

// Layouts the tiler never writes go through the general reader, which must take the same pixels as the
// EXR library's own RGBA loader: one channel is grey, and tiles cut by the image's edge land where they belong.
TEST_F(KtxTool, GreyAndTiledFilesGiveTheBlocksOfTheImageTheyHold)
{
	std::vector<std::string> Rows;
	for (int Y = 0; Y < 5; ++Y)
	{
		Rows.push_back(Int32s({Y, 24}) + GreyPixels(0, Y, 6, 1));
	}
	const auto Tile = [](int X, int Y, int Width, int Height) {
		return Int32s({X, Y, 0, 0, Width * Height * 4}) + GreyPixels(X * 4, Y * 4, Width, Height);
	};
	const std::pair<const char*, std::string> Files[] = {
	    {"grey scan lines", CraftExr(false, 6, 5, {}, Rows)},
	    {"grey tiles of 4 x 4 px", CraftExr(true, 6, 5, {{"tiles", "tiledesc", Int32s({4, 4}) + '\0'}},
	                                        {Tile(0, 0, 4, 4), Tile(1, 0, 2, 4), Tile(0, 1, 4, 1), Tile(1, 1, 2, 1)})},
	};
	for (const auto& [Name, Bytes] : Files)
	{
		const std::string In = Dir / "grey.exr";
		ostratest::WriteText(In, Bytes);
		std::string Err;
		ASSERT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(In, Output), &Err), 0) << Name << ": " << Err;
		const std::vector<uint8_t> Expected = BlocksOfWholeImage(In);
		ASSERT_FALSE(Expected.empty()) << Name;
		EXPECT_TRUE(BlocksOfKtx2(ostratest::ReadText(Output)) == Expected) << Name;
	}
}

// Whatever the input, the tool reads it only through the EXR check and its own readers: a file the check
// refuses, one larger than any tile, and anything that is not a regular file end with the input error and a
// reason, before the input is read and never through the EXR library's own unchecked paths (which stop the
// program on some of these, allocate gigabytes on others, or wait on a pipe for ever).
TEST_F(KtxTool, HostileInputsAreRefusedWithTheirReason)
{
	struct Case
	{
		const char* Name;
		std::function<void(const std::string&)> Make;
		std::string Reason;
	};
	const auto Write = [](std::string Bytes)
	{ return [Bytes](const std::string& Path) { ostratest::WriteText(Path, Bytes); }; };
	const Case Cases[] = {
	    {"a scan-line file whose type says deeptile", Write(CraftScanlines(2, {{"type", "string", "deeptile"}})),
	     "unsupported EXR part type 'deeptile'"},
	    {"tiles of level mode 3", Write(CraftTile('\x03')), "unsupported EXR tile mode 3"},
	    {"a small file declaring 23170 x 23170 px", Write(CraftScanlines(23170, {})),
	     "image is 23170 x 23170 px, larger than 4096 px a side"},
	    {"a pipe", [](const std::string& Path) { ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0); }, "not a regular file"},
	    {"a folder", [](const std::string& Path) { ASSERT_TRUE(std::filesystem::create_directory(Path)); },
	     "not a regular file"},
	    {"a file one byte larger than any tile",
	     [](const std::string& Path)
	     {
		     const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
		     ASSERT_GE(Fd, 0);
		     EXPECT_EQ(ftruncate(Fd, off_t(KtxMaxInputBytes) + 1), 0); // sparse: no disk used
		     close(Fd);
	     },
	     std::to_string(KtxMaxInputBytes + 1) + " bytes, more than a tile"},
	};
	for (const Case& C : Cases)
	{
		const std::string In = Dir / "hostile";
		C.Make(In);
		std::string Err;
		const auto Start = std::chrono::steady_clock::now();
		EXPECT_EQ(ostratest::RunProgram(OSTRA_KTX_TOOL, CreateArgs(In, Output), &Err, 10), 3) << C.Name << ": " << Err;
		EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5)) << C.Name;
		EXPECT_NE(Err.find("ktx: cannot read '" + In + "' as an EXR image: " + C.Reason), std::string::npos)
		    << C.Name << ": " << Err;
		EXPECT_FALSE(std::filesystem::exists(Output)) << C.Name;
		std::filesystem::remove(In);
	}
}
