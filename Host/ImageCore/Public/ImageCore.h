#pragma once

// In-memory images: a size, a raw pixel format and a gamma space over tightly packed rows, top row first.

#include "CoreMinimal.h"
#include "Math/Float16Color.h"

#ifndef IMAGECORE_API
#define IMAGECORE_API
#endif

/** How colour values are encoded: linear light, a 2.2 power curve or the sRGB curve. */
enum class EGammaSpace : uint8
{
	Linear,
	Pow22,
	sRGB,
	Invalid,
};

/** The raw pixel layouts of images. */
namespace ERawImageFormat
{
	enum Type : uint8
	{
		G8,
		BGRA8,
		BGRE8,
		RGBA16,
		RGBA16F,
		RGBA32F,
		G16,
		R16F,
		R32F,
		MAX,
		Invalid = 0xFF,
	};

	/** Bytes per pixel of a format (0 for Invalid). */
	IMAGECORE_API int64 GetBytesPerPixel(Type Format);
	/** Whether the format holds floating-point values (always linear). */
	IMAGECORE_API bool IsHDR(Type Format);
	/** The gamma space an image of the format gets by default: sRGB for integer formats, linear for float. */
	IMAGECORE_API EGammaSpace GetDefaultGammaSpace(Type Format);
} // namespace ERawImageFormat

/** The size and layout of an image. */
struct IMAGECORE_API FImageInfo
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	int32 NumSlices = 0;
	ERawImageFormat::Type Format = ERawImageFormat::Invalid;
	EGammaSpace GammaSpace = EGammaSpace::Invalid;

	FImageInfo() = default;
	FImageInfo(int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat, EGammaSpace InGamma)
	    : SizeX(InSizeX), SizeY(InSizeY), NumSlices(InNumSlices), Format(InFormat), GammaSpace(InGamma)
	{
	}

	int32 GetWidth() const { return SizeX; }
	int32 GetHeight() const { return SizeY; }
	int64 GetNumPixels() const { return int64(SizeX) * SizeY * NumSlices; }
	int64 GetBytesPerPixel() const { return ERawImageFormat::GetBytesPerPixel(Format); }
	int64 GetImageSizeBytes() const { return GetNumPixels() * GetBytesPerPixel(); }
	bool IsGammaCorrected() const { return GammaSpace != EGammaSpace::Linear; }
	bool IsImageInfoValid() const;
};

struct FImage;

/** An image's layout over pixels that someone else owns. The view itself is const where it is passed; the
 * pixels it points at are not: untyped pixels are taken as writable, typed colour arrays also as read-only. */
struct IMAGECORE_API FImageView : public FImageInfo
{
	FImageView() = default;
	FImageView(const FImage& Image);
	FImageView(const FImageInfo& InInfo, void* InRawData);
	FImageView(void* InData, int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGamma);
	FImageView(void* InData, int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
	           EGammaSpace InGamma);
	/** Colour arrays as BGRA8, RGBA16F and RGBA32F (the view points at them, copying nothing). */
	FImageView(const FColor* InColors, int32 InSizeX, int32 InSizeY, EGammaSpace InGamma = EGammaSpace::sRGB);
	FImageView(const FFloat16Color* InColors, int32 InSizeX, int32 InSizeY);
	FImageView(const FLinearColor* InColors, int32 InSizeX, int32 InSizeY);

	/** Copies the pixels into DestImage, converted to DestFormat and DestGamma. */
	void CopyTo(FImage& DestImage, ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace) const;

	void* RawData = nullptr;
};

/** An image that owns its pixels. */
struct IMAGECORE_API FImage : public FImageInfo
{
	FImage() = default;
	FImage(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace = EGammaSpace::sRGB);
	FImage(int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
	       EGammaSpace InGammaSpace = EGammaSpace::sRGB);

	/** Sizes the image and zero-fills its pixels; float formats are always linear. */
	void Init(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat,
	          EGammaSpace InGammaSpace = EGammaSpace::sRGB);
	void Init(int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
	          EGammaSpace InGammaSpace = EGammaSpace::sRGB);

	/** Copies the image into DestImage, converted to DestFormat and DestGamma (8-bit targets are clamped to 0..1). */
	void CopyTo(FImage& DestImage, ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace) const;
	/** Converts the image in place. */
	void ChangeFormat(ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace);
	/** The pixel at (X, Y) of the first slice, in linear light. */
	FLinearColor GetOnePixelLinear(int32 X, int32 Y) const;

	TArrayView64<uint8> AsG8() { return View<uint8>(ERawImageFormat::G8); }
	TArrayView64<FColor> AsBGRA8() { return View<FColor>(ERawImageFormat::BGRA8); }
	TArrayView64<uint16> AsG16() { return View<uint16>(ERawImageFormat::G16); }
	TArrayView64<FFloat16Color> AsRGBA16F() { return View<FFloat16Color>(ERawImageFormat::RGBA16F); }
	TArrayView64<FLinearColor> AsRGBA32F() { return View<FLinearColor>(ERawImageFormat::RGBA32F); }
	TArrayView64<FFloat16> AsR16F() { return View<FFloat16>(ERawImageFormat::R16F); }
	TArrayView64<float> AsR32F() { return View<float>(ERawImageFormat::R32F); }

	TArray64<uint8> RawData;

private:
	template <typename T> TArrayView64<T> View(ERawImageFormat::Type Expected)
	{
		check(Format == Expected);
		return TArrayView64<T>(reinterpret_cast<T*>(RawData.GetData()), int32(GetNumPixels()));
	}
};
