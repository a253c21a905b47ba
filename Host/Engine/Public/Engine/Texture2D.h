#pragma once

// UTexture2D: a two-dimensional texture.

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "ImageCore.h"

/**
 * A 2-D texture. Host keeps its pixels as an image (BGRA8 sRGB for 8-bit sources, the source's float
 * format otherwise) and hands them to the painter, which draws brushes made from the texture.
 */
class ENGINE_API UTexture2D : public UTexture
{
	HOST_DECLARE_CLASS(UTexture2D, UTexture)

public:
	UTexture2D() = default;
	~UTexture2D() override;

	/** The width in pixels. */
	int32 GetSizeX() const { return Pixels.SizeX; }
	/** The height in pixels. */
	int32 GetSizeY() const { return Pixels.SizeY; }

	/** Host: gives the texture its pixels (a copy of Image). */
	void HostSetPixels(const FImage& Image);
	/** Host: the texture's pixels. */
	const FImage& HostGetPixels() const { return Pixels; }
	/** Host: one pixel as 8-bit sRGB. */
	FColor HostGetPixel(int32 X, int32 Y) const;

private:
	FImage Pixels;
};
