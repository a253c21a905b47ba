#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "ImageCore.h"
#include "Modules/ModuleInterface.h"

/** The image wrapper module, loaded by name ("ImageWrapper"): makes wrappers and recognises formats. */
class IImageWrapperModule : public IModuleInterface
{
public:
	/** A new wrapper for Format, or null when the format is not supported. */
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat,
	                                                     const TCHAR* DebugImageName = nullptr) = 0;
	/** The format of compressed bytes, from their signature; Invalid when none is recognised. */
	virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) = 0;
	/** Decodes bytes of any supported format into an image. */
	virtual bool DecompressImage(const void* InCompressedData, int64 InCompressedSize, FImage& OutImage) = 0;
	/** Encodes an image in a format (converted to what the format holds); false on failure. */
	virtual bool CompressImage(TArray64<uint8>& OutData, EImageFormat ToFormat, const FImageView& InImage,
	                           int32 Quality = 0) = 0;
	/** The format a file extension names ("png", ".JPG", "exr"); Invalid when unknown. */
	virtual EImageFormat GetImageFormatFromExtension(const TCHAR* Name) = 0;
};
