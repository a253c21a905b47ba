/*
 * Reads and decodes JPEG through TurboJPEG and encodes G8 or BGRA8 image views. Each call creates
 * its own TurboJPEG handle and destroys it before returning, so calls share no state. Decoding
 * reads the header first and allocates only for sizes that IsDecodable accepts; grey files decode
 * to G8 and all others to BGRA8.
 */
#include "HostImageCodecs.h"
#include <cstring>
#include <turbojpeg.h>

namespace
{
	bool IsJpeg(const uint8* Data, int64 Size)
	{
		// Only the first three bytes are checked, before any handle is made; DetectImageFormat
		// tests the same three.
		return Size >= 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF;
	}

	bool ReadHeader(tjhandle Handle, const uint8* Data, int64 Size, FImageInfo& OutInfo)
	{
		int Width = 0, Height = 0, Subsampling = 0, ColourSpace = 0;
		// Only sizes beyond MaxHeaderSide are refused here. The tighter decode limit is left to
		// IsDecodable, so ReadJpegInfo still reports large images.
		if (tjDecompressHeader3(Handle, Data, static_cast<unsigned long>(Size), &Width, &Height, &Subsampling,
		                        &ColourSpace) != 0 ||
		    Width < 1 || Height < 1 || Width > HostImageCodecs::MaxHeaderSide ||
		    Height > HostImageCodecs::MaxHeaderSide)
		{
			return false;
		}
		// Only TJCS_GRAY maps to G8; every other colour space is reported as BGRA8.
		OutInfo = FImageInfo(Width, Height, 1, ColourSpace == TJCS_GRAY ? ERawImageFormat::G8 : ERawImageFormat::BGRA8,
		                     EGammaSpace::sRGB);
		return true;
	}
} // namespace

bool HostImageCodecs::ReadJpegInfo(const uint8* Data, int64 Size, FImageInfo& OutInfo)
{
	if (!IsJpeg(Data, Size))
	{
		return false;
	}
	tjhandle Handle = tjInitDecompress();
	if (!Handle)
	{
		return false;
	}
	const bool bOk = ReadHeader(Handle, Data, Size, OutInfo);
	tjDestroy(Handle);
	return bOk;
}

bool HostImageCodecs::DecodeJpeg(const uint8* Data, int64 Size, FImage& OutImage)
{
	if (!IsJpeg(Data, Size))
	{
		return false;
	}
	tjhandle Handle = tjInitDecompress();
	if (!Handle)
	{
		return false;
	}
	// The header's size is checked before the image is allocated: a few kilobytes may declare 65535 x 65535.
	FImageInfo Info;
	bool bOk = ReadHeader(Handle, Data, Size, Info) && IsDecodable(Info);
	if (bOk)
	{
		const bool bGrey = Info.Format == ERawImageFormat::G8;
		// Init sizes RawData to tightly packed rows, which pitch 0 in tjDecompress2 also assumes.
		OutImage.Init(Info.SizeX, Info.SizeY, Info.Format, EGammaSpace::sRGB);
		bOk = tjDecompress2(Handle, Data, static_cast<unsigned long>(Size), OutImage.RawData.GetData(), Info.SizeX, 0,
		                    Info.SizeY, bGrey ? TJPF_GRAY : TJPF_BGRA, TJFLAG_ACCURATEDCT) == 0;
	}
	tjDestroy(Handle);
	return bOk;
}

bool HostImageCodecs::EncodeJpeg(const FImageView& Image, int32 Quality, TArray64<uint8>& OutData)
{
	OutData.Empty();
	if (Image.SizeX <= 0 || Image.SizeY <= 0)
	{
		return false;
	}
	const bool bGrey = Image.Format == ERawImageFormat::G8;
	check(bGrey || Image.Format == ERawImageFormat::BGRA8);
	tjhandle Handle = tjInitCompress();
	if (!Handle)
	{
		return false;
	}
	// High qualities keep full colour resolution; lower ones halve it both ways, as photos usually are.
	const int Subsampling = bGrey ? TJSAMP_GRAY : Quality >= 90 ? TJSAMP_444 : TJSAMP_420;
	unsigned char* Jpeg = nullptr;
	unsigned long JpegSize = 0;
	// Quality is clamped here as well, for direct callers. A quality of 0 from Encode has already
	// become 85, which selects 4:2:0.
	const bool bOk = tjCompress2(Handle, static_cast<const unsigned char*>(Image.RawData), Image.SizeX, 0, Image.SizeY,
	                             bGrey ? TJPF_GRAY : TJPF_BGRA, &Jpeg, &JpegSize, Subsampling,
	                             FMath::Clamp(Quality, 1, 100), TJFLAG_ACCURATEDCT) == 0;
	if (bOk)
	{
		// tjCompress2 allocates Jpeg itself; it is copied into OutData and released with tjFree on
		// both paths.
		OutData.SetNumUninitialized(int32(JpegSize));
		std::memcpy(OutData.GetData(), Jpeg, JpegSize);
	}
	tjFree(Jpeg);
	tjDestroy(Handle);
	return bOk;
}
