#pragma once

// FImageUtils: loading, saving and importing images through the image wrapper module.

#include "CoreMinimal.h"
#include "ImageCore.h"

class UTexture2D;

/** Image file and texture helpers. */
class ENGINE_API FImageUtils
{
public:
	/** Reads an image file of any format the image wrapper module decodes; false when it cannot. */
	static bool LoadImage(const TCHAR* Filename, FImage& OutImage);
	/**
	 * Writes an image in the format its extension names (png, jpg/jpeg, exr), converted to what the
	 * format holds; Quality 0 is the format's default. False when the format is unknown or writing fails.
	 */
	static bool SaveImageByExtension(const TCHAR* Filename, const FImageView& InImage, int32 Quality = 0);
	/** Decodes image bytes of any supported format into a new transient texture; null when they are no image. */
	static UTexture2D* ImportBufferAsTexture2D(TArrayView64<const uint8> Buffer);
	/** Reads an image file into a new transient texture; null when it cannot. */
	static UTexture2D* ImportFileAsTexture2D(const FString& Filename);
};
