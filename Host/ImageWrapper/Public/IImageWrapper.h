#pragma once

#include "CoreMinimal.h"
#include "ImageCore.h"

/** The compressed image formats. */
enum class EImageFormat : int8
{
	Invalid = -1,
	PNG = 0,
	JPEG,
	GrayscaleJPEG,
	BMP,
	ICO,
	EXR,
	ICNS,
	TGA,
	HDR,
	TIFF,
	DDS,
	UEJPEG,
	GrayscaleUEJPEG,
};

/** The channel layouts of raw pixels handed to or taken from a wrapper. */
enum class ERGBFormat : int8
{
	Invalid = -1,
	RGBA = 0,
	BGRA = 1,
	Gray = 2,
	RGBAF = 3,
	BGRE = 4,
	GrayF = 5,
};

/** Quality values of GetCompressed: 0 is the format's default. */
enum class EImageCompressionQuality : uint8
{
	Default = 0,
	Uncompressed = 1,
};

/**
 * One image in one compressed format. SetCompressed takes bytes of that format and reads their header (size and
 * layout); the pixels are decoded when first asked for. SetRaw takes pixels. GetRaw gives the pixels in a chosen
 * layout and bit depth; GetCompressed encodes them.
 */
class IImageWrapper
{
public:
	virtual ~IImageWrapper() = default;

	/** Takes compressed bytes and reads their header; false when they are not an image of this wrapper's format.
	 * A header that reads well may still hold pixels that do not decode: GetRaw then fails. */
	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) = 0;
	/** Takes raw pixels (rows of InBytesPerRow bytes, 0 for tightly packed); false for a layout this format cannot
	 * hold. */
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight,
	                    const ERGBFormat InFormat, const int32 InBitDepth, const int32 InBytesPerRow = 0) = 0;
	/** Encodes the pixels (Quality 0: the format's default; JPEG 1..100); empty on failure. */
	virtual TArray64<uint8> GetCompressed(int32 Quality = 0) = 0;
	/** The pixels in the given layout and bit depth; false when there are none, they do not decode or the layout is
	 * not offered. */
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray64<uint8>& OutRawData) = 0;
	/** The pixels in their own layout and bit depth. */
	bool GetRaw(TArray64<uint8>& OutRawData) { return GetRaw(GetFormat(), GetBitDepth(), OutRawData); }
	/** The pixels as an image in their own format. */
	virtual bool GetRawImage(FImage& OutImage) = 0;

	virtual int64 GetWidth() const = 0;
	virtual int64 GetHeight() const = 0;
	/** Bits per channel of the pixels held. */
	virtual int32 GetBitDepth() const = 0;
	/** The channel layout of the pixels held. */
	virtual ERGBFormat GetFormat() const = 0;
};
