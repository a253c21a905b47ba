/*
 * Registers the ImageWrapper module, which makes an FHostImageWrapper for PNG, JPEG, grey JPEG and
 * EXR and returns null for any other format. DetectImageFormat tells formats apart by their
 * leading bytes alone. DecompressImage feeds the detected format into FHostImageWrapper::Decode,
 * and CompressImage passes straight to Encode. GetImageFormatFromExtension maps the text after a
 * name's last dot to a format.
 */
#include "HostImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"
#include <cstring>

namespace
{
	/** The module: wrappers for PNG, JPEG (colour and grey) and EXR. */
	class FImageWrapperModule : public IImageWrapperModule
	{
	public:
		virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat, const TCHAR*) override
		{
			switch (InFormat)
			{
			case EImageFormat::PNG:
			case EImageFormat::JPEG:
			case EImageFormat::GrayscaleJPEG:
			case EImageFormat::EXR:
				return MakeShared<FHostImageWrapper>(InFormat);
			default:
				return nullptr;
			}
		}

		virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) override
		{
			const uint8* Data = static_cast<const uint8*>(InCompressedData);
			// Null data gives Invalid, as does data too short for every signature.
			if (!Data)
			{
				return EImageFormat::Invalid;
			}
			static const uint8 Png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
			static const uint8 Jpeg[3] = {0xFF, 0xD8, 0xFF};
			static const uint8 Exr[4] = {0x76, 0x2F, 0x31, 0x01};
			// Each test checks the size before comparing, so short input falls through to Invalid.
			// JPEG bytes always come back as JPEG, never GrayscaleJPEG, so DecompressImage keeps
			// their colour.
			if (InCompressedSize >= 8 && std::memcmp(Data, Png, 8) == 0)
			{
				return EImageFormat::PNG;
			}
			if (InCompressedSize >= 3 && std::memcmp(Data, Jpeg, 3) == 0)
			{
				return EImageFormat::JPEG;
			}
			if (InCompressedSize >= 4 && std::memcmp(Data, Exr, 4) == 0)
			{
				return EImageFormat::EXR;
			}
			return EImageFormat::Invalid;
		}

		virtual bool DecompressImage(const void* InCompressedData, int64 InCompressedSize, FImage& OutImage) override
		{
			const EImageFormat Format = DetectImageFormat(InCompressedData, InCompressedSize);
			// Unrecognised bytes fail here without reaching a codec.
			return Format != EImageFormat::Invalid &&
			       FHostImageWrapper::Decode(Format, InCompressedData, InCompressedSize, OutImage);
		}

		virtual bool CompressImage(TArray64<uint8>& OutData, EImageFormat ToFormat, const FImageView& InImage,
		                           int32 Quality) override
		{
			return FHostImageWrapper::Encode(ToFormat, InImage, Quality, OutData);
		}

		virtual EImageFormat GetImageFormatFromExtension(const TCHAR* Name) override
		{
			FString Extension(Name);
			int32 Dot = INDEX_NONE;
			// Only the text after the last dot is compared, so "photo.tar.png" gives PNG. A name
			// with no dot is taken as a bare extension, so "png" works, and ".JPG" also works
			// through the dot at 0.
			if (Extension.FindLastChar(TEXT('.'), Dot))
			{
				Extension = Extension.Mid(Dot + 1);
			}
			if (Extension.Equals(TEXT("png"), ESearchCase::IgnoreCase))
			{
				return EImageFormat::PNG;
			}
			if (Extension.Equals(TEXT("jpg"), ESearchCase::IgnoreCase) ||
			    Extension.Equals(TEXT("jpeg"), ESearchCase::IgnoreCase))
			{
				return EImageFormat::JPEG;
			}
			if (Extension.Equals(TEXT("exr"), ESearchCase::IgnoreCase))
			{
				return EImageFormat::EXR;
			}
			// Extensions of formats the module does not create, such as grey JPEG, also give
			// Invalid.
			return EImageFormat::Invalid;
		}
	};
} // namespace

IMPLEMENT_MODULE(FImageWrapperModule, ImageWrapper)
