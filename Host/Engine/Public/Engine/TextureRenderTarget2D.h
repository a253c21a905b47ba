#pragma once

// UTextureRenderTarget2D: a 2-D texture that scene captures render into and the game thread reads.

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "PixelFormat.h"
#include "UnrealClient.h"

/** The formats a render target can be made with. */
enum ETextureRenderTargetFormat : uint8
{
	RTF_R8,
	RTF_RG8,
	RTF_RGBA8,
	RTF_RGBA8_SRGB,
	RTF_R16f,
	RTF_RG16f,
	RTF_RGBA16f,
	RTF_R32f,
	RTF_RG32f,
	RTF_RGBA32f,
};

class UTextureRenderTarget2D;

/** The surface of a render target: the pixels the last capture wrote. */
class ENGINE_API FTextureRenderTargetResource : public FRenderTarget
{
public:
	explicit FTextureRenderTargetResource(UTextureRenderTarget2D& InOwner) : Owner(InOwner) {}

	FIntPoint GetSizeXY() const override;
	bool ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags()) override;
	bool ReadFloat16Pixels(TArray<FFloat16Color>& OutImageData) override;
	bool ReadLinearColorPixels(TArray<FLinearColor>& OutImageData) override;

private:
	UTextureRenderTarget2D& Owner;
};

/** A render target texture. */
class ENGINE_API UTextureRenderTarget2D : public UTexture
{
	HOST_DECLARE_CLASS(UTextureRenderTarget2D, UTexture)

public:
	UTextureRenderTarget2D();
	~UTextureRenderTarget2D() override;

	int32 SizeX = 1;
	int32 SizeY = 1;
	/** The colour a cleared target holds. */
	FLinearColor ClearColor = FLinearColor(0.0f, 1.0f, 0.0f, 1.0f);
	ETextureRenderTargetFormat RenderTargetFormat = RTF_RGBA16f;
	uint8 bAutoGenerateMips : 1 = false;
	uint8 bGPUSharedFlag : 1 = false;

	/** Sets the size; the format follows RenderTargetFormat. */
	void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
	/** Sets the size and a pixel format (8-bit or half-float RGBA). */
	void InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InFormat, bool bInForceLinearGamma);
	/** Makes the surface now, cleared to ClearColor when asked. */
	void UpdateResourceImmediate(bool bClearRenderTarget = true);
	/** Frees the surface; reads fail until it is made again. */
	void ReleaseResource();
	/** The surface; null before UpdateResourceImmediate or after ReleaseResource. */
	FTextureRenderTargetResource* GameThread_GetRenderTargetResource();

	/** Whether 8-bit reads of the target are stored with 8-bit precision. */
	bool IsEightBit() const;
	/** Host: the linear pixels, rows from the top (empty without a surface). */
	TArray<FLinearColor>& HostPixels() { return Pixels; }
	bool HostHasResource() const { return Resource.IsValid(); }

private:
	EPixelFormat OverrideFormat = PF_Unknown;
	TArray<FLinearColor> Pixels;
	TUniquePtr<FTextureRenderTargetResource> Resource;
};
