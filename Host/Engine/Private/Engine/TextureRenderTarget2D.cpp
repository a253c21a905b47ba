#include "Engine/TextureRenderTarget2D.h"

UTextureRenderTarget2D::UTextureRenderTarget2D() = default;
UTextureRenderTarget2D::~UTextureRenderTarget2D() = default;

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
	SizeX = int32(FMath::Min<uint32>(InSizeX, 16384));
	SizeY = int32(FMath::Min<uint32>(InSizeY, 16384));
	OverrideFormat = PF_Unknown;
}

void UTextureRenderTarget2D::InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InFormat,
                                              bool bInForceLinearGamma)
{
	InitAutoFormat(InSizeX, InSizeY);
	OverrideFormat = InFormat;
	SRGB = !bInForceLinearGamma;
}

bool UTextureRenderTarget2D::IsEightBit() const
{
	if (OverrideFormat != PF_Unknown)
	{
		return OverrideFormat == PF_B8G8R8A8 || OverrideFormat == PF_R8G8B8A8;
	}
	return RenderTargetFormat == RTF_R8 || RenderTargetFormat == RTF_RG8 || RenderTargetFormat == RTF_RGBA8 ||
	       RenderTargetFormat == RTF_RGBA8_SRGB;
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
	if (!Resource)
	{
		Resource = MakeUnique<FTextureRenderTargetResource>(*this);
	}
	const int64 Count = int64(FMath::Max(SizeX, 0)) * FMath::Max(SizeY, 0);
	if (bClearRenderTarget || Pixels.Num() != Count)
	{
		Pixels.Init(ClearColor, Count);
	}
}

void UTextureRenderTarget2D::ReleaseResource()
{
	Resource.Reset();
	Pixels.Empty();
}

FTextureRenderTargetResource* UTextureRenderTarget2D::GameThread_GetRenderTargetResource()
{
	return Resource.Get();
}

FIntPoint FTextureRenderTargetResource::GetSizeXY() const
{
	return FIntPoint(Owner.SizeX, Owner.SizeY);
}

bool FTextureRenderTargetResource::ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags)
{
	const TArray<FLinearColor>& Pixels = Owner.HostPixels();
	OutImageData.Reset();
	if (Pixels.Num() == 0)
	{
		return false;
	}
	OutImageData.SetNumUninitialized(Pixels.Num());
	// Colours are stored linear; 8-bit reads give sRGB bytes as the engine's gamma-corrected reads do.
	const bool bGamma = InFlags.bLinearToGamma && Owner.SRGB;
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		OutImageData[Index] = bGamma ? Pixels[Index].ToFColorSRGB() : Pixels[Index].QuantizeRound();
	}
	return true;
}

bool FTextureRenderTargetResource::ReadFloat16Pixels(TArray<FFloat16Color>& OutImageData)
{
	const TArray<FLinearColor>& Pixels = Owner.HostPixels();
	OutImageData.Reset();
	if (Pixels.Num() == 0)
	{
		return false;
	}
	OutImageData.Reserve(Pixels.Num());
	for (const FLinearColor& Pixel : Pixels)
	{
		OutImageData.Add(FFloat16Color(Pixel));
	}
	return true;
}

bool FTextureRenderTargetResource::ReadLinearColorPixels(TArray<FLinearColor>& OutImageData)
{
	OutImageData = Owner.HostPixels();
	return OutImageData.Num() > 0;
}
