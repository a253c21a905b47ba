#include "HostImageCodecs.h"
#include <cstring>
#include <turbojpeg.h>

bool HostImageCodecs::DecodeJpeg(const uint8* Data, int64 Size, FImage& OutImage)
{
	if (Size < 3 || Data[0] != 0xFF || Data[1] != 0xD8 || Data[2] != 0xFF)
	{
		return false;
	}
	tjhandle Handle = tjInitDecompress();
	if (!Handle)
	{
		return false;
	}
	int Width = 0, Height = 0, Subsampling = 0, ColourSpace = 0;
	bool bOk = tjDecompressHeader3(Handle, Data, static_cast<unsigned long>(Size), &Width, &Height, &Subsampling,
	                               &ColourSpace) == 0;
	if (bOk)
	{
		const bool bGrey = ColourSpace == TJCS_GRAY;
		OutImage.Init(Width, Height, bGrey ? ERawImageFormat::G8 : ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		bOk = tjDecompress2(Handle, Data, static_cast<unsigned long>(Size), OutImage.RawData.GetData(), Width, 0,
		                    Height, bGrey ? TJPF_GRAY : TJPF_BGRA, TJFLAG_ACCURATEDCT) == 0;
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
	const bool bOk = tjCompress2(Handle, static_cast<const unsigned char*>(Image.RawData), Image.SizeX, 0, Image.SizeY,
	                             bGrey ? TJPF_GRAY : TJPF_BGRA, &Jpeg, &JpegSize, Subsampling,
	                             FMath::Clamp(Quality, 1, 100), TJFLAG_ACCURATEDCT) == 0;
	if (bOk)
	{
		OutData.SetNumUninitialized(int32(JpegSize));
		std::memcpy(OutData.GetData(), Jpeg, JpegSize);
	}
	tjFree(Jpeg);
	tjDestroy(Handle);
	return bOk;
}
