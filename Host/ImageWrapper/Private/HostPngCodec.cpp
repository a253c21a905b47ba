#include "HostImageCodecs.h"
#include <cstring>
#include <climits>
#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace
{
	void AppendBytes(void* Context, void* Data, int Size)
	{
		TArray64<uint8>& Out = *static_cast<TArray64<uint8>*>(Context);
		const int32 Start = Out.Num();
		Out.SetNumUninitialized(Start + Size);
		std::memcpy(Out.GetData() + Start, Data, size_t(Size));
	}
} // namespace

bool HostImageCodecs::DecodePng(const uint8* Data, int64 Size, FImage& OutImage)
{
	static const uint8 Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	if (Size < 8 || Size > INT32_MAX || std::memcmp(Data, Signature, 8) != 0)
	{
		return false;
	}
	int Width = 0, Height = 0, Channels = 0;
	if (!stbi_info_from_memory(Data, int(Size), &Width, &Height, &Channels))
	{
		return false;
	}
	if (stbi_is_16_bit_from_memory(Data, int(Size)))
	{
		stbi_us* Pixels = stbi_load_16_from_memory(Data, int(Size), &Width, &Height, &Channels, 4);
		if (!Pixels)
		{
			return false;
		}
		OutImage.Init(Width, Height, ERawImageFormat::RGBA16, EGammaSpace::sRGB);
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
	const bool bGrey = (Png.format & PNG_FORMAT_FLAG_COLOR) == 0 && (Png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
	Png.format = bGrey ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
	// An image must fit one array; a header that claims more is refused before anything is allocated.
	if (Png.width == 0 || Png.height == 0 || uint64(Png.width) * Png.height * (bGrey ? 1 : 4) > uint64(INT32_MAX))
	{
		png_image_free(&Png);
		return false;
	}
	OutImage.Init(int32(Png.width), int32(Png.height), bGrey ? ERawImageFormat::G8 : ERawImageFormat::BGRA8,
	              EGammaSpace::sRGB);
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
