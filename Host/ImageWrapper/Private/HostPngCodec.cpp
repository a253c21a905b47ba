/*
 * Reads PNG headers with libpng's simplified API, decodes 8-bit files with libpng and 16-bit files
 * with stb_image, and encodes G8 or BGRA8 views with stb_image_write. ReadPngInfo decides the
 * format: files libpng flags as linear become RGBA16, grey files without alpha become G8, and all
 * others become BGRA8. DecodePng runs ReadPngInfo and IsDecodable before allocating, then checks
 * the size each decoder reports against that header.
 */
#include "HostImageCodecs.h"
#include <cstring>
#include <climits>
#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace
{
	// The stb_image_write output callback appends each chunk it is given to the TArray64 passed as
	// Context, so OutData grows as the encoder writes.
	void AppendBytes(void* Context, void* Data, int Size)
	{
		TArray64<uint8>& Out = *static_cast<TArray64<uint8>*>(Context);
		const int32 Start = Out.Num();
		Out.SetNumUninitialized(Start + Size);
		std::memcpy(Out.GetData() + Start, Data, size_t(Size));
	}
} // namespace

bool HostImageCodecs::ReadPngInfo(const uint8* Data, int64 Size, FImageInfo& OutInfo)
{
	static const uint8 Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	// The size is checked before the compare, so short data is never read past its end.
	if (Size < 8 || Size > INT32_MAX || std::memcmp(Data, Signature, 8) != 0)
	{
		return false;
	}
	// libpng reads every chunk up to the pixels here, and takes sizes that stb's reader of headers refuses.
	png_image Png;
	std::memset(&Png, 0, sizeof(Png));
	Png.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&Png, Data, size_t(Size)))
	{
		return false;
	}
	// Grey with alpha does not count as grey here, so it is read as BGRA8.
	const bool bGrey = (Png.format & PNG_FORMAT_FLAG_COLOR) == 0 && (Png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
	// 16-bit files are read by stb, 8-bit ones by libpng.
	const ERawImageFormat::Type Format = (Png.format & PNG_FORMAT_FLAG_LINEAR) != 0 ? ERawImageFormat::RGBA16
	                                     : bGrey                                    ? ERawImageFormat::G8
	                                                                                : ERawImageFormat::BGRA8;
	const uint32 Width = Png.width;
	const uint32 Height = Png.height;
	// Width and height are copied out before png_image_free releases what begin_read set up.
	png_image_free(&Png);
	if (Width < 1 || Height < 1 || Width > uint32(MaxHeaderSide) || Height > uint32(MaxHeaderSide))
	{
		return false;
	}
	OutInfo = FImageInfo(int32(Width), int32(Height), 1, Format, EGammaSpace::sRGB);
	return true;
}

bool HostImageCodecs::DecodePng(const uint8* Data, int64 Size, FImage& OutImage)
{
	// A header that claims more than an image may hold is refused before anything is allocated.
	FImageInfo Info;
	if (!ReadPngInfo(Data, Size, Info) || !IsDecodable(Info))
	{
		return false;
	}
	if (Info.Format == ERawImageFormat::RGBA16)
	{
		int Width = 0, Height = 0, Channels = 0;
		// Asking stb for 4 channels expands grey or RGB 16-bit files to RGBA, and the size it
		// returns must equal the header libpng read.
		stbi_us* Pixels = stbi_load_16_from_memory(Data, int(Size), &Width, &Height, &Channels, 4);
		if (!Pixels || Width != Info.SizeX || Height != Info.SizeY)
		{
			stbi_image_free(Pixels);
			return false;
		}
		OutImage.Init(Width, Height, ERawImageFormat::RGBA16, EGammaSpace::sRGB);
		// RawData.Num() is width * height * 8, the size of a 4-channel 16-bit buffer from stb.
		std::memcpy(OutImage.RawData.GetData(), Pixels, size_t(OutImage.RawData.Num()));
		stbi_image_free(Pixels);
		return true;
	}

	// 8-bit files go through libpng, which inflates faster than stb and writes BGRA straight into the image.
	png_image Png;
	std::memset(&Png, 0, sizeof(Png));
	Png.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&Png, Data, size_t(Size)))
	{
		return false;
	}
	const bool bGrey = Info.Format == ERawImageFormat::G8;
	// Setting the format before finish_read makes libpng convert whatever the file holds into this
	// layout.
	Png.format = bGrey ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
	if (int64(Png.width) != Info.SizeX || int64(Png.height) != Info.SizeY)
	{
		png_image_free(&Png);
		return false;
	}
	OutImage.Init(Info.SizeX, Info.SizeY, Info.Format, EGammaSpace::sRGB);
	// A row stride of 0 asks for packed rows, matching Init. On failure, OutImage is reset so no
	// half-written pixels remain.
	if (!png_image_finish_read(&Png, nullptr, OutImage.RawData.GetData(), 0, nullptr))
	{
		png_image_free(&Png);
		OutImage = FImage();
		return false;
	}
	return true;
}

bool HostImageCodecs::EncodePng(const FImageView& Image, TArray64<uint8>& OutData)
{
	OutData.Empty();
	if (Image.SizeX <= 0 || Image.SizeY <= 0)
	{
		return false;
	}
	if (Image.Format == ERawImageFormat::G8)
	{
		return stbi_write_png_to_func(&AppendBytes, &OutData, Image.SizeX, Image.SizeY, 1, Image.RawData,
		                              Image.SizeX) != 0;
	}
	check(Image.Format == ERawImageFormat::BGRA8);
	const uint8* Bgra = static_cast<const uint8*>(Image.RawData);
	TArray64<uint8> Rgba;
	// stb_image_write takes RGBA, so the BGRA8 pixels are reordered into a temporary buffer. For
	// example, bytes B, G, R, A at 0..3 become R, G, B, A.
	Rgba.SetNumUninitialized(int32(Image.GetImageSizeBytes()));
	for (int32 Index = 0; Index < Rgba.Num(); Index += 4)
	{
		Rgba[Index + 0] = Bgra[Index + 2];
		Rgba[Index + 1] = Bgra[Index + 1];
		Rgba[Index + 2] = Bgra[Index + 0];
		Rgba[Index + 3] = Bgra[Index + 3];
	}
	return stbi_write_png_to_func(&AppendBytes, &OutData, Image.SizeX, Image.SizeY, 4, Rgba.GetData(),
	                              Image.SizeX * 4) != 0;
}
