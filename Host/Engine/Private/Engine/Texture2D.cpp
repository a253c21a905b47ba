#include "Engine/Texture2D.h"
#include "Host/HostReflection.h"
#include "Host/HostSlateTextures.h"

UTexture::~UTexture() = default;

UTexture2D::~UTexture2D()
{
	FHostSlateTextures::Unregister(this);
}

void UTexture2D::HostSetPixels(const FImage& Image)
{
	const bool bFloat = ERawImageFormat::IsHDR(Image.Format);
	if (bFloat || Image.Format == ERawImageFormat::BGRA8)
	{
		Pixels = Image;
	}
	else
	{
		Image.CopyTo(Pixels, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	}
	SRGB = !bFloat;

	// The painter draws from 8-bit sRGB pixels in RGBA order.
	FImage Bytes;
	Pixels.CopyTo(Bytes, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	TSharedRef<FHostSlateImage> Painted = MakeShared<FHostSlateImage>(Bytes.SizeX, Bytes.SizeY, FColor(0, 0, 0, 0));
	const TArrayView64<FColor> Source = Bytes.AsBGRA8();
	for (int32 Y = 0; Y < Bytes.SizeY; ++Y)
	{
		for (int32 X = 0; X < Bytes.SizeX; ++X)
		{
			Painted->SetPixel(X, Y, Source[Y * Bytes.SizeX + X]);
		}
	}
	FHostSlateTextures::Register(this, Painted);
}

FColor UTexture2D::HostGetPixel(int32 X, int32 Y) const
{
	if (Pixels.Format == ERawImageFormat::BGRA8)
	{
		check(X >= 0 && Y >= 0 && X < Pixels.SizeX && Y < Pixels.SizeY);
		return reinterpret_cast<const FColor*>(Pixels.RawData.GetData())[Y * Pixels.SizeX + X];
	}
	return Pixels.GetOnePixelLinear(X, Y).ToFColorSRGB();
}

namespace
{
	void RegisterTextureClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UTexture>(TEXT("Texture")).Flags(CLASS_Abstract);
		Package.Class<UTexture2D>(TEXT("Texture2D"));
	}

	FHostTypeRegistration GRegisterTextureClasses(TEXT("/Script/Engine"), &RegisterTextureClasses);
} // namespace
