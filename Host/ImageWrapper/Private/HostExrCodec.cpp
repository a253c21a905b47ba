#include "HostImageCodecs.h"
#include <cstdlib>
#include <cstring>
#include <tinyexr.h>
#include <vector>

bool HostImageCodecs::DecodeExr(const uint8* Data, int64 Size, FImage& OutImage)
{
	if (Size < 4 || Data[0] != 0x76 || Data[1] != 0x2F || Data[2] != 0x31 || Data[3] != 0x01)
	{
		return false;
	}
	float* Rgba = nullptr;
	int Width = 0, Height = 0;
	const char* Error = nullptr;
	if (LoadEXRFromMemory(&Rgba, &Width, &Height, Data, size_t(Size), &Error) != TINYEXR_SUCCESS)
	{
		if (Error)
		{
			FreeEXRErrorMessage(Error);
		}
		return false;
	}
	OutImage.Init(Width, Height, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
	std::memcpy(OutImage.RawData.GetData(), Rgba, size_t(OutImage.RawData.Num()));
	std::free(Rgba);
	return true;
}

bool HostImageCodecs::EncodeExr(const FImageView& Image, TArray64<uint8>& OutData)
{
	OutData.Empty();
	const bool bHalf = Image.Format == ERawImageFormat::RGBA16F;
	check(bHalf || Image.Format == ERawImageFormat::RGBA32F);
	if (Image.SizeX <= 0 || Image.SizeY <= 0)
	{
		return false;
	}
	// EXR keeps one plane per channel, named and sorted: A, B, G, R.
	const size_t Count = size_t(Image.SizeX) * Image.SizeY;
	const size_t ChannelBytes = bHalf ? 2 : 4;
	const int SourceChannel[4] = {3, 2, 1, 0};
	std::vector<uint8> Planes[4];
	for (int Channel = 0; Channel < 4; ++Channel)
	{
		Planes[Channel].resize(Count * ChannelBytes);
		for (size_t Pixel = 0; Pixel < Count; ++Pixel)
		{
			std::memcpy(&Planes[Channel][Pixel * ChannelBytes],
			            static_cast<const uint8*>(Image.RawData) + (Pixel * 4 + SourceChannel[Channel]) * ChannelBytes,
			            ChannelBytes);
		}
	}
	unsigned char* PlanePointers[4] = {Planes[0].data(), Planes[1].data(), Planes[2].data(), Planes[3].data()};

	EXRHeader Header;
	InitEXRHeader(&Header);
	EXRImage Exr;
	InitEXRImage(&Exr);
	Exr.num_channels = 4;
	Exr.images = PlanePointers;
	Exr.width = Image.SizeX;
	Exr.height = Image.SizeY;

	EXRChannelInfo Channels[4];
	std::memset(Channels, 0, sizeof(Channels));
	const char* Names[4] = {"A", "B", "G", "R"};
	int PixelTypes[4];
	for (int Channel = 0; Channel < 4; ++Channel)
	{
		std::strncpy(Channels[Channel].name, Names[Channel], 255);
		PixelTypes[Channel] = bHalf ? TINYEXR_PIXELTYPE_HALF : TINYEXR_PIXELTYPE_FLOAT;
	}
	Header.num_channels = 4;
	Header.channels = Channels;
	Header.pixel_types = PixelTypes;
	Header.requested_pixel_types = PixelTypes;
	Header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;

	unsigned char* Memory = nullptr;
	const char* Error = nullptr;
	const size_t Size = SaveEXRImageToMemory(&Exr, &Header, &Memory, &Error);
	if (Size == 0)
	{
		if (Error)
		{
			FreeEXRErrorMessage(Error);
		}
		return false;
	}
	OutData.SetNumUninitialized(int32(Size));
	std::memcpy(OutData.GetData(), Memory, Size);
	std::free(Memory);
	return true;
}
