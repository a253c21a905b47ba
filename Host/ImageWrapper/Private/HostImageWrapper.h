#pragma once

#include "IImageWrapper.h"

/**
 * The wrapper of one compressed format (PNG, JPEG, grey JPEG or EXR), holding the pixels as an image. As the
 * engine's wrappers do, SetCompressed reads only the header (size and pixel format) and keeps the bytes; they are
 * decoded when the pixels are first asked for.
 */
class FHostImageWrapper : public IImageWrapper
{
public:
	explicit FHostImageWrapper(EImageFormat InFormat) : Format(InFormat) {}

	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) override;
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight,
	                    const ERGBFormat InFormat, const int32 InBitDepth, const int32 InBytesPerRow = 0) override;
	virtual TArray64<uint8> GetCompressed(int32 Quality = 0) override;
	virtual bool GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray64<uint8>& OutRawData) override;
	using IImageWrapper::GetRaw;
	virtual bool GetRawImage(FImage& OutImage) override;
	virtual int64 GetWidth() const override { return Image.SizeX; }
	virtual int64 GetHeight() const override { return Image.SizeY; }
	virtual int32 GetBitDepth() const override;
	virtual ERGBFormat GetFormat() const override;

	/** Decodes bytes of this wrapper's format straight into an image. */
	static bool Decode(EImageFormat Format, const void* Data, int64 Size, FImage& OutImage);
	/** The size and pixel format that bytes of this format declare. */
	static bool ReadInfo(EImageFormat Format, const void* Data, int64 Size, FImageInfo& OutInfo);
	/** Encodes an image in Format, converting it to what the format holds. */
	static bool Encode(EImageFormat Format, const FImageView& InImage, int32 Quality, TArray64<uint8>& OutData);

private:
	/** Decodes the bytes SetCompressed kept, once; false when they do not decode to what their header said. */
	bool DecodeKept();

	EImageFormat Format;
	/** The image's size and format from SetCompressed on, its pixels once decoded or set. */
	FImage Image;
	bool bHasImage = false;
	/** The bytes SetCompressed took, until they are decoded. */
	TArray64<uint8> Compressed;
};
