#include "ImageUtils.h"
#include "Engine/Texture2D.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogImageUtils, Log, All);

namespace
{
	IImageWrapperModule& ImageWrappers()
	{
		return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	}
} // namespace

bool FImageUtils::LoadImage(const TCHAR* Filename, FImage& OutImage)
{
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	return ImageWrappers().DecompressImage(Bytes.GetData(), Bytes.Num(), OutImage);
}

bool FImageUtils::SaveImageByExtension(const TCHAR* Filename, const FImageView& InImage, int32 Quality)
{
	IImageWrapperModule& Wrappers = ImageWrappers();
	const EImageFormat Format = Wrappers.GetImageFormatFromExtension(Filename);
	if (Format == EImageFormat::Invalid)
	{
		UE_LOG(LogImageUtils, Warning, TEXT("No image format for '%s'."), Filename);
		return false;
	}
	TArray64<uint8> Compressed;
	if (!Wrappers.CompressImage(Compressed, Format, InImage, Quality) || Compressed.IsEmpty())
	{
		return false;
	}
	return FFileHelper::SaveArrayToFile(Compressed, Filename);
}

UTexture2D* FImageUtils::ImportBufferAsTexture2D(TArrayView64<const uint8> Buffer)
{
	FImage Image;
	if (Buffer.Num() == 0 || !ImageWrappers().DecompressImage(Buffer.GetData(), Buffer.Num(), Image))
	{
		return nullptr;
	}
	UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), NAME_None, RF_Transient);
	Texture->HostSetPixels(Image);
	return Texture;
}

UTexture2D* FImageUtils::ImportFileAsTexture2D(const FString& Filename)
{
	TArray<uint8> Bytes;
	return FFileHelper::LoadFileToArray(Bytes, *Filename) ? ImportBufferAsTexture2D(Bytes) : nullptr;
}
