// The cryptomatte EXR writer: its header byte for byte at the documented offsets, its line offset table and
// blocks, and the same file read back by the EXR tools and library of the system.

#include "Capture/Rendering/OstraRenderManager.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>
#include <tinyexr.h>

#include <cstring>
#include <string>

namespace
{
	// A small image of 8 × 4 pixels, so each line block is 8 + 8 × 16 = 136 bytes.
	constexpr int32 W = 8;
	constexpr int32 H = 4;

	// Ids are float values carrying 32-bit patterns, coverage is per pixel, and the manifest maps
	// hex id text to names.
	struct FImage
	{
		TArray<float> Ids;
		TArray<float> Coverage;
		TMap<FString, FString> Manifest;
	};

	// Copies the bits unchanged rather than converting the number, so an id read back as uint32
	// matches bit for bit.
	float Bits(uint32 Id)
	{
		float Value;
		std::memcpy(&Value, &Id, 4);
		return Value;
	}

	/** A cube in the top-left pixel and a name that is not ASCII in the bottom-right one. */
	FImage SmallImage()
	{
		// Pixel 0 and pixel 31, the last of 32, are covered; every other pixel stays at id 0 with
		// coverage 0.
		FImage Image;
		Image.Ids.Init(0.0f, W * H);
		Image.Coverage.Init(0.0f, W * H);
		Image.Ids[0] = Bits(0xa8fce865u);
		Image.Coverage[0] = 1.0f;
		Image.Ids[W * H - 1] = Bits(0x12345678u);
		Image.Coverage[W * H - 1] = 1.0f;
		Image.Manifest.Add(TEXT("a8fce865"), TEXT("Cube"));
		Image.Manifest.Add(TEXT("12345678"), TEXT("Zaun Süd"));
		return Image;
	}

	// Gives an empty string when the range runs past the end, so a short file fails the comparison
	// instead of being read beyond its end.
	std::string Slice(const TArray64<uint8>& Bytes, int64 At, int64 Count)
	{
		return At + Count <= Bytes.Num() ? std::string(reinterpret_cast<const char*>(Bytes.GetData() + At), Count)
		                                 : std::string();
	}

	// memcpy reads the four bytes without needing alignment.
	int32 Int32At(const TArray64<uint8>& Bytes, int64 At)
	{
		int32 Value;
		std::memcpy(&Value, Bytes.GetData() + At, 4);
		return Value;
	}

	TEST(CryptomatteExr, TheLayerKeyIsTheFirstFourBytesOfTheNamesDigest)
	{
		EXPECT_EQ(FOstraRenderManager::CryptomatteLayerKey(), TEXT("67dfa430"));
	}

	TEST(CryptomatteExr, TheHeaderHoldsEveryAttributeAtItsOffset)
	{
		const FImage Image = SmallImage();
		const TArray64<uint8> Bytes =
		    FOstraRenderManager::BuildCryptomatteExr(W, H, Image.Ids, Image.Coverage, Image.Manifest);
		// The literal is split after \xbc so the following d is not read as part of the hex
		// escape; the name is expected as UTF-8 bytes.
		const std::string Manifest = "{\"a8fce865\":\"Cube\",\"12345678\":\"Zaun S\xc3\xbc"
		                             "d\"}";
		const int64 N = int64(Manifest.size());

		EXPECT_EQ(Slice(Bytes, 0, 8), std::string("\x76\x2f\x31\x01\x02\x00\x00\x00", 8));
		struct FAttribute
		{
			int64 Offset;
			std::string NameAndType;
			int32 Size;
		};
		// Each attribute is name, null, type, null, a 32-bit size and then the value, so each next
		// offset is a sum: 8 + 16 + 4 + 73 = 101 for compression, 101 + 24 + 4 + 1 = 130 for
		// dataWindow, and 490 + 37 + 4 = 531 where the manifest text starts.
		const FAttribute Attributes[] = {
		    {8, std::string("channels\0chlist\0", 16), 73},
		    {101, std::string("compression\0compression\0", 24), 1},
		    {130, std::string("dataWindow\0box2i\0", 17), 16},
		    {167, std::string("displayWindow\0box2i\0", 20), 16},
		    {207, std::string("lineOrder\0lineOrder\0", 20), 1},
		    {232, std::string("pixelAspectRatio\0float\0", 23), 4},
		    {263, std::string("screenWindowCenter\0v2f\0", 23), 8},
		    {298, std::string("screenWindowWidth\0float\0", 24), 4},
		    {330, std::string("cryptomatte/67dfa430/name\0string\0", 33), 12},
		    {379, std::string("cryptomatte/67dfa430/hash\0string\0", 33), 14},
		    {430, std::string("cryptomatte/67dfa430/conversion\0string\0", 39), 17},
		    {490, std::string("cryptomatte/67dfa430/manifest\0string\0", 37), int32(N)},
		};
		for (const FAttribute& Attribute : Attributes)
		{
			const int64 Size = int64(Attribute.NameAndType.size());
			EXPECT_EQ(Slice(Bytes, Attribute.Offset, Size), Attribute.NameAndType) << Attribute.Offset;
			EXPECT_EQ(Int32At(Bytes, Attribute.Offset + Size), Attribute.Size) << Attribute.Offset;
		}
		const std::string Channel("\x02\0\0\0\0\0\0\0\x01\0\0\0\x01\0\0\0", 16);
		// The channel list sorts A, B, G, R, each a one-letter name, its null and the same 16-byte
		// description, then a closing null: 4 × 18 + 1 = 73 bytes.
		EXPECT_EQ(Slice(Bytes, 28, 73), "A" + std::string(1, '\0') + Channel + "B" + std::string(1, '\0') + Channel +
		                                    "G" + std::string(1, '\0') + Channel + "R" + std::string(1, '\0') +
		                                    Channel + std::string(1, '\0'));
		// The box's values start at 130 + 17 + 4 = 151, so its upper x and y sit at 159 and 163.
		EXPECT_EQ(Int32At(Bytes, 159), W - 1);
		EXPECT_EQ(Int32At(Bytes, 163), H - 1);
		EXPECT_EQ(Slice(Bytes, 367, 12), "CryptoObject");
		EXPECT_EQ(Slice(Bytes, 416, 14), "MurmurHash3_32");
		EXPECT_EQ(Slice(Bytes, 473, 17), "uint32_to_float32");
		EXPECT_EQ(Slice(Bytes, 531, N), Manifest);
		// One zero after the manifest ends the header, so the offset table starts at 532 + N.
		EXPECT_EQ(Bytes[531 + N], 0);

		// The offset table points at each line's block: y, byte count, then A, B, G (coverage) and R (ids).
		const int64 FirstBlock = 532 + N + H * 8;
		// The table holds one 8-byte offset per line, and the file ends right after the H line
		// blocks.
		ASSERT_EQ(Bytes.Num(), FirstBlock + H * (8 + W * 16));
		for (int32 Y = 0; Y < H; ++Y)
		{
			uint64 Offset;
			std::memcpy(&Offset, Bytes.GetData() + 532 + N + Y * 8, 8);
			EXPECT_EQ(Offset, uint64(FirstBlock + Y * (8 + W * 16)));
			EXPECT_EQ(Int32At(Bytes, int64(Offset)), Y);
			EXPECT_EQ(Int32At(Bytes, int64(Offset) + 4), W * 16);
		}
		EXPECT_EQ(uint32(Int32At(Bytes, FirstBlock + 8 + W * 12)), 0xa8fce865u);
		float Coverage;
		std::memcpy(&Coverage, Bytes.GetData() + FirstBlock + 8 + W * 8, 4);
		EXPECT_EQ(Coverage, 1.0f);
	}

	TEST(CryptomatteExr, ShortInputsReadAsZeroAndAnEmptyManifestIsTwoBytes)
	{
		const TArray64<uint8> Bytes = FOstraRenderManager::BuildCryptomatteExr(W, H, {}, {}, {});
		// An empty manifest is written as {}, two bytes, with its size at 490 + 37.
		EXPECT_EQ(Int32At(Bytes, 490 + 37), 2);
		EXPECT_EQ(Slice(Bytes, 531, 2), "{}");
		const int64 FirstBlock = 532 + 2 + H * 8;
		ASSERT_EQ(Bytes.Num(), FirstBlock + H * (8 + W * 16));
		// Missing ids and coverage are written as zero for every pixel.
		for (int32 Y = 0; Y < H; ++Y)
		{
			const int64 Pixels = FirstBlock + Y * (8 + W * 16) + 8;
			for (int64 At = Pixels; At < Pixels + W * 16; ++At)
			{
				ASSERT_EQ(Bytes[At], 0) << At;
			}
		}
	}

	TEST(CryptomatteExr, TheSystemsExrReadersAcceptTheFile)
	{
		const FString Folder =
		    FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Exr"));
		IFileManager::Get().MakeDirectory(*Folder, true);
		const FString Path = FPaths::Combine(Folder, TEXT("cryptomatte_tmp.exr"));
		const FImage Image = SmallImage();
		ASSERT_TRUE(FOstraRenderManager::WriteCryptomatteExr(Path, W, H, Image.Ids, Image.Coverage, Image.Manifest));

		int32 Code = -1;
		FString Out, Err;
		// Runs the system's exrheader on the file; a zero exit code means it read the header.
		ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/usr/bin/exrheader"), *(TEXT("\"") + Path + TEXT("\"")), &Code,
		                                          &Out, &Err));
		EXPECT_EQ(Code, 0) << TCHAR_TO_UTF8(*Err);
		EXPECT_TRUE(Out.Contains(TEXT("cryptomatte/67dfa430/manifest (type string)"))) << TCHAR_TO_UTF8(*Out);
		EXPECT_TRUE(Out.Contains(TEXT("\"uint32_to_float32\""))) << TCHAR_TO_UTF8(*Out);
		EXPECT_TRUE(Out.Contains(TEXT("compression (type compression): none"))) << TCHAR_TO_UTF8(*Out);
		EXPECT_TRUE(Out.Contains(TEXT("R, 32-bit floating-point"))) << TCHAR_TO_UTF8(*Out);
		EXPECT_TRUE(Out.Contains(TEXT("dataWindow (type box2i): (0 0) - (7 3)"))) << TCHAR_TO_UTF8(*Out);

		// The library reads the same id bits and coverage back.
		EXRVersion Version;
		EXRHeader Header;
		EXRImage Loaded;
		const char* Error = nullptr;
		const std::string File(TCHAR_TO_UTF8(*Path));
		ASSERT_EQ(ParseEXRVersionFromFile(&Version, File.c_str()), TINYEXR_SUCCESS);
		InitEXRHeader(&Header);
		ASSERT_EQ(ParseEXRHeaderFromFile(&Header, &Version, File.c_str(), &Error), TINYEXR_SUCCESS);
		InitEXRImage(&Loaded);
		ASSERT_EQ(LoadEXRImageFromFile(&Loaded, &Header, File.c_str(), &Error), TINYEXR_SUCCESS);
		// The loader keeps the file's channel order, so index 2 is coverage and index 3 the ids.
		ASSERT_EQ(Header.num_channels, 4);
		EXPECT_STREQ(Header.channels[2].name, "G");
		EXPECT_STREQ(Header.channels[3].name, "R");
		const float* G = reinterpret_cast<const float*>(Loaded.images[2]);
		const float* R = reinterpret_cast<const float*>(Loaded.images[3]);
		uint32 Id;
		std::memcpy(&Id, &R[W * H - 1], 4);
		EXPECT_EQ(Id, 0x12345678u);
		EXPECT_EQ(G[W * H - 1], 1.0f);
		// Pixel 1 holds no object, so its coverage reads 0.
		EXPECT_EQ(G[1], 0.0f);
		FreeEXRImage(&Loaded);
		FreeEXRHeader(&Header);
		IFileManager::Get().DeleteDirectory(*Folder, false, true);
	}
} // namespace
