#pragma once

// The codecs behind the image wrappers: each reads its format's header into the size and pixel format it
// decodes to, decodes into an image in that format, and encodes an image view it can hold (callers convert
// first).

#include "CoreMinimal.h"
#include "ImageCore.h"

namespace HostImageCodecs
{
	/** The widest and tallest image a header may declare: no format Host reads stores a texture of more. */
	constexpr int32 MaxHeaderSide = 65536;
	/** The widest and tallest image decoded: the engine's largest texture. */
	constexpr int32 MaxDecodedSide = 16384;
	/** The most bytes one decoded image holds (an RGBA float image of 8192 x 8192 pixels). */
	constexpr int64 MaxDecodedBytes = int64(1) << 30;

	/** Whether an image of this size and format is one the codecs decode. */
	inline bool IsDecodable(const FImageInfo& Info)
	{
		return Info.SizeX >= 1 && Info.SizeY >= 1 && Info.SizeX <= MaxDecodedSide && Info.SizeY <= MaxDecodedSide &&
		       Info.GetImageSizeBytes() <= MaxDecodedBytes;
	}

	/** PNG: 8-bit grey (G8), 8-bit colour (BGRA8) or 16-bit colour (RGBA16), all sRGB. */
	bool ReadPngInfo(const uint8* Data, int64 Size, FImageInfo& OutInfo);
	bool DecodePng(const uint8* Data, int64 Size, FImage& OutImage);
	/** Writes G8 as grey and BGRA8 as colour with alpha. */
	bool EncodePng(const FImageView& Image, TArray64<uint8>& OutData);

	/** JPEG: grey files become G8, colour files BGRA8, sRGB. */
	bool ReadJpegInfo(const uint8* Data, int64 Size, FImageInfo& OutInfo);
	bool DecodeJpeg(const uint8* Data, int64 Size, FImage& OutImage);
	/** Writes G8 as a grey JPEG and BGRA8 as colour, at Quality 1..100. */
	bool EncodeJpeg(const FImageView& Image, int32 Quality, TArray64<uint8>& OutData);

	/** EXR: read as RGBA32F linear (a missing alpha reads as 1). */
	bool ReadExrInfo(const uint8* Data, int64 Size, FImageInfo& OutInfo);
	bool DecodeExr(const uint8* Data, int64 Size, FImage& OutImage);
	/** Writes RGBA16F as half channels and RGBA32F as float channels (R, G, B, A). */
	bool EncodeExr(const FImageView& Image, TArray64<uint8>& OutData);
} // namespace HostImageCodecs
