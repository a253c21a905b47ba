#pragma once

// The codecs behind the image wrappers: each decodes its format into an image in the pixel format
// it holds, and encodes an image view it can hold (callers convert first).

#include "CoreMinimal.h"
#include "ImageCore.h"

namespace HostImageCodecs
{
	/** PNG: 8-bit grey (G8), 8-bit colour (BGRA8) or 16-bit colour (RGBA16), all sRGB. */
	bool DecodePng(const uint8* Data, int64 Size, FImage& OutImage);
	/** Writes G8 as grey and BGRA8 as colour with alpha. */
	bool EncodePng(const FImageView& Image, TArray64<uint8>& OutData);

	/** JPEG: grey files become G8, colour files BGRA8, sRGB. */
	bool DecodeJpeg(const uint8* Data, int64 Size, FImage& OutImage);
	/** Writes G8 as a grey JPEG and BGRA8 as colour, at Quality 1..100. */
	bool EncodeJpeg(const FImageView& Image, int32 Quality, TArray64<uint8>& OutData);

	/** EXR: read as RGBA32F linear (a missing alpha reads as 1). */
	bool DecodeExr(const uint8* Data, int64 Size, FImage& OutImage);
	/** Writes RGBA16F as half channels and RGBA32F as float channels (R, G, B, A). */
	bool EncodeExr(const FImageView& Image, TArray64<uint8>& OutData);
} // namespace HostImageCodecs
