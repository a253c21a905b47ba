// The image wrapper module loaded by name: format detection, encode and decode round trips, refusals.

#include "Async/ParallelFor.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <malloc.h>

namespace
{
	IImageWrapperModule& Wrappers()
	{
		return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	}

	/** A 16 x 8 gradient in raw bytes of the given layout. */
	TArray64<uint8> MakeRaw(ERGBFormat Format, int32 BitDepth)
	{
		const int32 W = 16, H = 8;
		FImage Image(W, H, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		for (int32 Y = 0; Y < H; ++Y)
		{
			for (int32 X = 0; X < W; ++X)
			{
				Image.AsRGBA32F()[Y * W + X] = FLinearColor(X / 15.f, Y / 7.f, 0.25f, 1.f);
			}
		}
		const ERawImageFormat::Type Raw = Format == ERGBFormat::Gray ? ERawImageFormat::G8
		                                  : Format == ERGBFormat::RGBAF
		                                      ? (BitDepth == 16 ? ERawImageFormat::RGBA16F : ERawImageFormat::RGBA32F)
		                                      : ERawImageFormat::BGRA8;
		Image.ChangeFormat(Raw, ERawImageFormat::GetDefaultGammaSpace(Raw));
		return Image.RawData;
	}
} // namespace

TEST(HostImageWrapper, EachFormatRoundTripsThroughItsBytes)
{
	struct FCase
	{
		const char* Name;
		EImageFormat Format;
		ERGBFormat Raw;
		int32 BitDepth;
		int32 Tolerance; // per byte of the raw data
	};
	const FCase Cases[] = {
	    {"PNG colour", EImageFormat::PNG, ERGBFormat::BGRA, 8, 0},
	    {"PNG grey", EImageFormat::PNG, ERGBFormat::Gray, 8, 0},
	    {"JPEG colour", EImageFormat::JPEG, ERGBFormat::BGRA, 8, 12},
	    {"JPEG grey", EImageFormat::JPEG, ERGBFormat::Gray, 8, 6},
	    {"EXR half", EImageFormat::EXR, ERGBFormat::RGBAF, 16, 0},
	    {"EXR float", EImageFormat::EXR, ERGBFormat::RGBAF, 32, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TArray64<uint8> Raw = MakeRaw(Case.Raw, Case.BitDepth);
		TSharedPtr<IImageWrapper> Writer = Wrappers().CreateImageWrapper(Case.Format);
		ASSERT_TRUE(Writer.IsValid());
		ASSERT_TRUE(Writer->SetRaw(Raw.GetData(), Raw.Num(), 16, 8, Case.Raw, Case.BitDepth));
		const TArray64<uint8> Compressed = Writer->GetCompressed(95);
		ASSERT_FALSE(Compressed.IsEmpty());
		EXPECT_EQ(Wrappers().DetectImageFormat(Compressed.GetData(), Compressed.Num()), Case.Format);

		TSharedPtr<IImageWrapper> Reader = Wrappers().CreateImageWrapper(Case.Format);
		ASSERT_TRUE(Reader->SetCompressed(Compressed.GetData(), Compressed.Num()));
		EXPECT_EQ(Reader->GetWidth(), 16);
		EXPECT_EQ(Reader->GetHeight(), 8);
		TArray64<uint8> Back;
		ASSERT_TRUE(Reader->GetRaw(Case.Raw, Case.BitDepth, Back));
		ASSERT_EQ(Back.Num(), Raw.Num());
		int32 WorstByte = 0;
		for (int32 Index = 0; Index < Raw.Num(); ++Index)
		{
			WorstByte = FMath::Max(WorstByte, FMath::Abs(int32(Back[Index]) - int32(Raw[Index])));
		}
		EXPECT_LE(WorstByte, Case.Tolerance);
	}
}

// Half floats of random bits do not deflate: their chunks are stored as they are, and still read back exactly.
TEST(HostImageWrapper, ExrChunksThatDoNotDeflateAreStoredAsTheyAre)
{
	const int32 W = 64, H = 20;
	TArray64<uint8> Raw;
	Raw.SetNumUninitialized(int64(W) * H * 8);
	uint32 Seed = 7;
	for (int64 Index = 0; Index < Raw.Num(); ++Index)
	{
		Seed = Seed * 1664525u + 1013904223u;
		// High bytes keep their exponent below 16: every value is finite.
		Raw[Index] = uint8(Index % 2 ? (Seed >> 24) & 0xBF : Seed >> 24);
	}
	TSharedPtr<IImageWrapper> Writer = Wrappers().CreateImageWrapper(EImageFormat::EXR);
	ASSERT_TRUE(Writer->SetRaw(Raw.GetData(), Raw.Num(), W, H, ERGBFormat::RGBAF, 16));
	const TArray64<uint8> Compressed = Writer->GetCompressed(0);
	EXPECT_GT(Compressed.Num(), Raw.Num()); // header, offsets and every chunk whole

	TSharedPtr<IImageWrapper> Reader = Wrappers().CreateImageWrapper(EImageFormat::EXR);
	ASSERT_TRUE(Reader->SetCompressed(Compressed.GetData(), Compressed.Num()));
	TArray64<uint8> Back;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::RGBAF, 16, Back));
	ASSERT_EQ(Back.Num(), Raw.Num());
	EXPECT_EQ(std::memcmp(Back.GetData(), Raw.GetData(), size_t(Raw.Num())), 0);
}

TEST(HostImageWrapper, RgbaAndBgraDifferOnlyInByteOrder)
{
	const uint8 Rgba[4] = {200, 100, 50, 255};
	TSharedPtr<IImageWrapper> Png = Wrappers().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Png->SetRaw(Rgba, 4, 1, 1, ERGBFormat::RGBA, 8));
	const TArray64<uint8> Compressed = Png->GetCompressed();
	FImage Decoded;
	ASSERT_TRUE(Wrappers().DecompressImage(Compressed.GetData(), Compressed.Num(), Decoded));
	ASSERT_EQ(Decoded.Format, ERawImageFormat::BGRA8);
	EXPECT_EQ(Decoded.AsBGRA8()[0], FColor(200, 100, 50, 255));
	TArray64<uint8> Bgra;
	ASSERT_TRUE(Png->GetRaw(ERGBFormat::BGRA, 8, Bgra));
	EXPECT_EQ(Bgra, TArray64<uint8>({50, 100, 200, 255}));
	// Pixels asked for in their own layout are handed over, as the engine's wrapper may consume them:
	// code that asks twice finds none here too. The size stays.
	TArray64<uint8> Again;
	EXPECT_FALSE(Png->GetRaw(ERGBFormat::BGRA, 8, Again));
	EXPECT_TRUE(Png->GetCompressed().IsEmpty());
	EXPECT_EQ(Png->GetWidth(), 1);
}

TEST(HostImageWrapper, WrongOrBrokenBytesAndShortPixelsAreRefused)
{
	const uint8 Pixel[4] = {1, 2, 3, 4};
	TSharedPtr<IImageWrapper> Png = Wrappers().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Png->SetRaw(Pixel, 4, 1, 1, ERGBFormat::BGRA, 8));
	const TArray64<uint8> PngBytes = Png->GetCompressed();

	TSharedPtr<IImageWrapper> Jpeg = Wrappers().CreateImageWrapper(EImageFormat::JPEG);
	EXPECT_FALSE(Jpeg->SetCompressed(PngBytes.GetData(), PngBytes.Num()));
	EXPECT_TRUE(Jpeg->GetCompressed().IsEmpty());
	// A PNG cut short is not an image.
	EXPECT_FALSE(Png->SetCompressed(PngBytes.GetData(), PngBytes.Num() / 2));
	// A well-formed header claiming 100000 x 100000 pixels is refused before anything that size is allocated.
	TArray64<uint8> Huge = PngBytes;
	const uint8 Side[4] = {0x00, 0x01, 0x86, 0xA0};
	std::memcpy(Huge.GetData() + 16, Side, 4);
	std::memcpy(Huge.GetData() + 20, Side, 4);
	uint32 Crc = 0xFFFFFFFFu;
	for (int32 Index = 12; Index < 29; ++Index)
	{
		Crc ^= Huge[Index];
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
		}
	}
	Crc = ~Crc;
	const uint8 CrcBytes[4] = {uint8(Crc >> 24), uint8(Crc >> 16), uint8(Crc >> 8), uint8(Crc)};
	std::memcpy(Huge.GetData() + 29, CrcBytes, 4);
	EXPECT_FALSE(Png->SetCompressed(Huge.GetData(), Huge.Num()));

	const char* Text = "not an image at all";
	EXPECT_EQ(Wrappers().DetectImageFormat(Text, int64(std::strlen(Text))), EImageFormat::Invalid);
	FImage Unused;
	EXPECT_FALSE(Wrappers().DecompressImage(Text, int64(std::strlen(Text)), Unused));
	EXPECT_FALSE(Jpeg->SetRaw(Pixel, 4, 2, 2, ERGBFormat::BGRA, 8));
	EXPECT_FALSE(Wrappers().CreateImageWrapper(EImageFormat::TIFF).IsValid());
	EXPECT_EQ(Wrappers().GetImageFormatFromExtension(TEXT("Tiles/tile_0_0.JPG")), EImageFormat::JPEG);
}

TEST(HostImageWrapper, OneWrapperPerTaskEncodesTheSameBytesAsOneAtATime)
{
	// The panorama tiler encodes its tiles on worker threads, each with a wrapper of its own.
	const TArray64<uint8> Raw = MakeRaw(ERGBFormat::BGRA, 8);
	IImageWrapperModule& Module = Wrappers();
	const EImageFormat Formats[] = {EImageFormat::JPEG, EImageFormat::PNG};
	for (const EImageFormat Format : Formats)
	{
		const auto Encode = [&Module, &Raw, Format](int32 Quality)
		{
			const TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Format);
			return Wrapper.IsValid() && Wrapper->SetRaw(Raw.GetData(), Raw.Num(), 16, 8, ERGBFormat::BGRA, 8)
			           ? Wrapper->GetCompressed(Quality)
			           : TArray64<uint8>();
		};
		TArray<TArray64<uint8>> Serial, Parallel;
		for (int32 Task = 0; Task < 32; ++Task)
		{
			Serial.Add(Encode(60 + Task));
		}
		Parallel.SetNum(32);
		ParallelFor(TEXT("WrapperTasks"), 32, 1, [&](int32 Task) { Parallel[Task] = Encode(60 + Task); });
		for (int32 Task = 0; Task < 32; ++Task)
		{
			ASSERT_FALSE(Serial[Task].IsEmpty());
			EXPECT_EQ(Parallel[Task], Serial[Task]) << int(Format) << " task " << Task;
		}
	}
}

TEST(HostImageWrapper, MalformedExrFromOutsideIsRefusedNotFatal)
{
	// Thumbnails and note images come from the service: each of these stops tinyexr with an assertion.
	TSharedPtr<IImageWrapper> Writer = Wrappers().CreateImageWrapper(EImageFormat::EXR);
	const TArray64<uint8> Raw = MakeRaw(ERGBFormat::RGBAF, 16);
	ASSERT_TRUE(Writer->SetRaw(Raw.GetData(), Raw.Num(), 16, 8, ERGBFormat::RGBAF, 16));
	const TArray64<uint8> Valid = Writer->GetCompressed();
	TArray64<uint8> UnknownPartType;
	const char TypeAttribute[] = "type\0string\0\x07\0\0\0mystery";
	UnknownPartType.Append(Valid.GetData(), 8);
	UnknownPartType.Append(reinterpret_cast<const uint8*>(TypeAttribute), sizeof(TypeAttribute) - 1);
	UnknownPartType.Append(Valid.GetData() + 8, Valid.Num() - 8);
	// A tiled header whose tile description is one byte long.
	const uint8 ShortTiles[] = {0x76, 0x2F, 0x31, 0x01, 0x02, 0x83, 0x00, 0x74, 't',  'i', 'l', 'e',
	                            's',  0,    'n',  0,    0x01, 0,    0,    0,    0x94, 'n', 'o'};
	const TArray64<uint8> Cases[] = {UnknownPartType, TArray64<uint8>(ShortTiles, sizeof(ShortTiles))};
	for (const TArray64<uint8>& Bytes : Cases)
	{
		ASSERT_EQ(Wrappers().DetectImageFormat(Bytes.GetData(), Bytes.Num()), EImageFormat::EXR);
		FImage Unused;
		EXPECT_FALSE(Wrappers().DecompressImage(Bytes.GetData(), Bytes.Num(), Unused));
	}
}

TEST(HostImageWrapper, AnExrWithoutRgbIsRefusedWithoutKeepingItsPixels)
{
	// tinyexr's RGBA loader decodes every channel before it looks for R, G and B, and keeps them when it
	// then refuses the file: a service sending such files would grow the editor by each one.
	const int32 Side = 256;
	FImage Image(Side, Side, ERawImageFormat::RGBA16F, EGammaSpace::Linear);
	TArray64<uint8> Bytes;
	ASSERT_TRUE(Wrappers().CompressImage(Bytes, EImageFormat::EXR, Image, 0));
	const uint8 RedEntry[] = {0, 'R', 0};
	uint8* Red = std::search(Bytes.GetData(), Bytes.GetData() + Bytes.Num(), RedEntry, RedEntry + 3);
	ASSERT_NE(Red, Bytes.GetData() + Bytes.Num());
	Red[1] = 'X';

	// Small blocks and the large ones that the allocator maps on their own.
	const auto InUse = []
	{
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
	};
	const size_t Before = InUse();
	for (int32 Round = 0; Round < 40; ++Round)
	{
		FImage Unused;
		EXPECT_FALSE(Wrappers().DecompressImage(Bytes.GetData(), Bytes.Num(), Unused));
	}
	// Each kept decode would be a megabyte.
	EXPECT_LT(InUse(), Before + (size_t(8) << 20));
}
