#pragma once

#include "CoreMinimal.h"
#include <vector>

/** An RGBA8 image (sRGB, straight alpha, rows top to bottom) that the painter draws into. */
class FHostSlateImage
{
public:
	FHostSlateImage() = default;
	FHostSlateImage(int32 InWidth, int32 InHeight, const FColor& Fill);

	int32 GetWidth() const { return Width; }
	int32 GetHeight() const { return Height; }
	/** The pixel at (X, Y); transparent black outside the image. */
	FColor GetPixel(int32 X, int32 Y) const;
	void SetPixel(int32 X, int32 Y, const FColor& Color);
	/** Blends Color over the pixel with Coverage (0..1) times the colour's alpha. */
	void BlendPixel(int32 X, int32 Y, const FColor& Color, float Coverage);
	/** Writes the image as a PNG file; returns whether it was written. */
	bool SavePng(const FString& Path) const;
	/** Reads a PNG (or any format stb_image reads) into Out; returns whether it was read. */
	static bool LoadImage(const FString& Path, FHostSlateImage& Out);
	const std::vector<uint8>& GetData() const { return Pixels; }

private:
	int32 Width = 0;
	int32 Height = 0;
	std::vector<uint8> Pixels;
};
