#include "HostImageCodecs.h"
#include <cstring>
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
	if (Size < 8 || std::memcmp(Data, Signature, 8) != 0)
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
	const bool bGrey = Channels == 1;
	stbi_uc* Pixels = stbi_load_from_memory(Data, int(Size), &Width, &Height, &Channels, bGrey ? 1 : 4);
	if (!Pixels)
	{
		return false;
	}
	OutImage.Init(Width, Height, bGrey ? ERawImageFormat::G8 : ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	uint8* Out = OutImage.RawData.GetData();
	if (bGrey)
	{
		std::memcpy(Out, Pixels, size_t(OutImage.RawData.Num()));
	}
	else
	{
		for (int64 Index = 0; Index < int64(Width) * Height; ++Index)
		{
			const stbi_uc* P = Pixels + Index * 4;
			uint8* O = Out + Index * 4;
			O[0] = P[2];
			O[1] = P[1];
			O[2] = P[0];
			O[3] = P[3];
		}
	}
	stbi_image_free(Pixels);
	return true;
}

bool HostImageCodecs::EncodePng(const FImage& Image, TArray64<uint8>& OutData)
{
	OutData.Empty();
	if (Image.SizeX <= 0 || Image.SizeY <= 0)
	{
		return false;
	}
	if (Image.Format == ERawImageFormat::G8)
	{
		return stbi_write_png_to_func(&AppendBytes, &OutData, Image.SizeX, Image.SizeY, 1, Image.RawData.GetData(),
		                              Image.SizeX) != 0;
	}
	check(Image.Format == ERawImageFormat::BGRA8);
	TArray64<uint8> Rgba;
	Rgba.SetNumUninitialized(Image.RawData.Num());
	for (int32 Index = 0; Index < Rgba.Num(); Index += 4)
	{
		Rgba[Index + 0] = Image.RawData[Index + 2];
		Rgba[Index + 1] = Image.RawData[Index + 1];
		Rgba[Index + 2] = Image.RawData[Index + 0];
		Rgba[Index + 3] = Image.RawData[Index + 3];
	}
	return stbi_write_png_to_func(&AppendBytes, &OutData, Image.SizeX, Image.SizeY, 4, Rgba.GetData(),
	                              Image.SizeX * 4) != 0;
}
