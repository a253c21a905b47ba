// The image wrapper module loaded by name: format detection, encode and decode round trips, refusals.

#include "Async/ParallelFor.h"
#include "ExrTestFiles.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <zlib.h>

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

	/** Heap in use: small blocks and the large ones that the allocator maps on their own. */
	size_t HeapInUse()
	{
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
	}

	/** A picture of Width x Height pixels in Format's bytes, encoded by the module. */
	TArray64<uint8> Encoded(EImageFormat Format, int32 Width, int32 Height)
	{
		FImage Image(Width, Height, ERawImageFormat::BGRA8);
		for (int64 Index = 0; Index < Image.RawData.Num(); ++Index)
		{
			Image.RawData[Index] = uint8(Index * 7);
		}
		if (Format == EImageFormat::EXR)
		{
			Image.ChangeFormat(ERawImageFormat::RGBA16F, EGammaSpace::Linear);
		}
		TArray64<uint8> Bytes;
		Wrappers().CompressImage(Bytes, Format, Image, 0);
		return Bytes;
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

// The module writes 8-bit PNGs only; a 16-bit one is read by another library, chosen from its header.
TEST(HostImageWrapper, ASixteenBitPngIsReadAsSixteenBitColour)
{
	const auto Chunk = [](TArray64<uint8>& Png, const char* Type, const TArray<uint8>& Data)
	{
		for (int32 Shift = 24; Shift >= 0; Shift -= 8)
		{
			Png.Add(uint8(Data.Num() >> Shift));
		}
		const int64 Start = Png.Num();
		Png.Append(reinterpret_cast<const uint8*>(Type), 4);
		Png.Append(Data.GetData(), Data.Num());
		const uLong Crc = crc32(0, Png.GetData() + Start, uInt(Png.Num() - Start));
		for (int32 Shift = 24; Shift >= 0; Shift -= 8)
		{
			Png.Add(uint8(Crc >> Shift));
		}
	};
	// 2 x 1 pixels of 16-bit RGB, big-endian: (0x0102, 0x0304, 0x0506) and (0xFFFF, 0, 0x8000).
	const TArray<uint8> Rows = {0, 1, 2, 3, 4, 5, 6, 0xFF, 0xFF, 0, 0, 0x80, 0};
	TArray<uint8> Deflated;
	uLongf DeflatedSize = compressBound(uLong(Rows.Num()));
	Deflated.SetNumUninitialized(int32(DeflatedSize));
	ASSERT_EQ(compress(Deflated.GetData(), &DeflatedSize, Rows.GetData(), uLong(Rows.Num())), Z_OK);
	Deflated.SetNum(int32(DeflatedSize));
	TArray64<uint8> Png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	Chunk(Png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 16, 2, 0, 0, 0});
	Chunk(Png, "IDAT", Deflated);
	Chunk(Png, "IEND", {});

	const TSharedPtr<IImageWrapper> Reader = Wrappers().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Reader->SetCompressed(Png.GetData(), Png.Num()));
	EXPECT_EQ(Reader->GetBitDepth(), 16);
	EXPECT_EQ(Reader->GetFormat(), ERGBFormat::RGBA);
	TArray64<uint8> Raw;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::RGBA, 16, Raw));
	const uint16 Expected[8] = {0x0102, 0x0304, 0x0506, 0xFFFF, 0xFFFF, 0, 0x8000, 0xFFFF};
	ASSERT_EQ(Raw.Num(), int64(sizeof(Expected)));
	EXPECT_EQ(std::memcmp(Raw.GetData(), Expected, sizeof(Expected)), 0);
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

	const size_t Before = HeapInUse();
	for (int32 Round = 0; Round < 40; ++Round)
	{
		FImage Unused;
		EXPECT_FALSE(Wrappers().DecompressImage(Bytes.GetData(), Bytes.Num(), Unused));
	}
	// Each kept decode would be a megabyte.
	EXPECT_LT(HeapInUse(), Before + (size_t(8) << 20));
}

// A service's note image whose last chunk is damaged: tinyexr gives up on a chunk that does not inflate after
// allocating every channel plane and keeps them, and takes one that inflates short as whole, its rows zero.
TEST(HostImageWrapper, AnExrWhoseLastChunkIsDamagedIsRefusedAndKeepsNothing)
{
	using namespace HostExrTestFiles;
	const int32 Side = 256;
	const TArray64<uint8> Whole = ZeroExr(Side, Side);
	const TArray<uint8> Last = LastChunkData(Whole);
	const TArray<uint8> Cut(Last.GetData(), Last.Num() / 2);
	TArray<uint8> HalfTheRows;
	HalfTheRows.Init(128, Side * 8 * 8);
	struct FCase
	{
		const char* Name;
		TArray64<uint8> Bytes;
	};
	const FCase Cases[] = {
	    {"does not inflate", WithLastChunkData(Whole, Cut)},
	    {"inflates short", WithLastChunkData(Whole, StoredZlib(HalfTheRows))},
	};
	FImage Decoded;
	ASSERT_TRUE(Wrappers().DecompressImage(Whole.GetData(), Whole.Num(), Decoded));
	EXPECT_EQ(Decoded.SizeX, Side);
	EXPECT_EQ(Decoded.GetOnePixelLinear(Side - 1, Side - 1), FLinearColor(0, 0, 0, 0));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const size_t Before = HeapInUse();
		for (int32 Round = 0; Round < 40; ++Round)
		{
			FImage Unused;
			EXPECT_FALSE(Wrappers().DecompressImage(Case.Bytes.GetData(), Case.Bytes.Num(), Unused));
		}
		// Each kept decode would be a megabyte.
		EXPECT_LT(HeapInUse(), Before + (size_t(8) << 20));

		// The header is sound: the size is known, the pixels are not.
		const TSharedPtr<IImageWrapper> Reader = Wrappers().CreateImageWrapper(EImageFormat::EXR);
		EXPECT_TRUE(Reader->SetCompressed(Case.Bytes.GetData(), Case.Bytes.Num()));
		EXPECT_EQ(Reader->GetWidth(), Side);
		TArray64<uint8> Raw;
		EXPECT_FALSE(Reader->GetRaw(ERGBFormat::RGBAF, 32, Raw));
	}
}

// A header from the service declares the size; SetCompressed reads it, as the engine's wrappers do, and the
// decode refuses what is larger than an import takes before anything that size is allocated.
TEST(HostImageWrapper, DeclaredSizesAreCheckedBeforeAnythingThatSizeIsAllocated)
{
	using namespace HostExrTestFiles;
	// A JPEG's frame header holds its height and width; the data after it stays that of 16 x 8.
	TArray64<uint8> HugeJpeg = Encoded(EImageFormat::JPEG, 16, 8);
	const uint8 FrameMarker[] = {0xFF, 0xC0};
	uint8* Frame = std::search(HugeJpeg.GetData(), HugeJpeg.GetData() + HugeJpeg.Num(), FrameMarker, FrameMarker + 2);
	ASSERT_NE(Frame, HugeJpeg.GetData() + HugeJpeg.Num());
	const uint8 Largest[4] = {0xFF, 0xDC, 0xFF, 0xDC}; // 65500, the most libjpeg reads
	std::memcpy(Frame + 5, Largest, 4);
	struct FCase
	{
		const char* Name;
		EImageFormat Format;
		TArray64<uint8> Bytes;
		int64 Width;
		int64 Height;
		bool bDecodes;
	};
	const FCase Cases[] = {
	    // As wide as the engine's largest texture, and wider.
	    {"PNG 16384 x 8", EImageFormat::PNG, Encoded(EImageFormat::PNG, 16384, 8), 16384, 8, true},
	    {"PNG 16385 x 8", EImageFormat::PNG, Encoded(EImageFormat::PNG, 16385, 8), 16385, 8, false},
	    {"JPEG 16384 x 8", EImageFormat::JPEG, Encoded(EImageFormat::JPEG, 16384, 8), 16384, 8, true},
	    {"JPEG 16385 x 8", EImageFormat::JPEG, Encoded(EImageFormat::JPEG, 16385, 8), 16385, 8, false},
	    {"EXR 16384 x 8", EImageFormat::EXR, Encoded(EImageFormat::EXR, 16384, 8), 16384, 8, true},
	    {"EXR 16385 x 8", EImageFormat::EXR, Encoded(EImageFormat::EXR, 16385, 8), 16385, 8, false},
	    // The most a JPEG may declare: 16 GiB of pixels, more than an image's array can count.
	    {"JPEG 65500 x 65500", EImageFormat::JPEG, HugeJpeg, 65500, 65500, false},
	    // More than 1 GiB as RGBA floats, from a few kilobytes a megapixel.
	    {"EXR 8192 x 8208", EImageFormat::EXR, ZeroExr(8192, 8208), 8192, 8208, false},
	    {"EXR 11585 x 11585", EImageFormat::EXR, ZeroExr(11585, 11585), 11585, 11585, false},
	    {"EXR 23170 x 23170", EImageFormat::EXR, ZeroExr(23170, 23170), 23170, 23170, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const size_t Before = HeapInUse();
		const TSharedPtr<IImageWrapper> Reader = Wrappers().CreateImageWrapper(Case.Format);
		ASSERT_TRUE(Reader->SetCompressed(Case.Bytes.GetData(), Case.Bytes.Num()));
		EXPECT_EQ(Reader->GetWidth(), Case.Width);
		EXPECT_EQ(Reader->GetHeight(), Case.Height);
		// The bytes themselves are kept until decoded; nothing of the declared size is allocated.
		EXPECT_LT(HeapInUse(), Before + size_t(Case.Bytes.Num()) + (size_t(16) << 20));
		TArray64<uint8> Raw;
		EXPECT_EQ(Reader->GetRaw(Raw), Case.bDecodes);
		FImage Decoded;
		EXPECT_EQ(Wrappers().DecompressImage(Case.Bytes.GetData(), Case.Bytes.Num(), Decoded), Case.bDecodes);
		EXPECT_EQ(Decoded.SizeX, Case.bDecodes ? Case.Width : 0);
	}
}
