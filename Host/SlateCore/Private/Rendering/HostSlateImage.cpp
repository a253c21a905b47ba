/*
 * Holds an 8-bit RGBA pixel buffer stored row by row, four bytes per pixel, and reads and writes
 * PNG and other image files through stb_image. Pixel reads and writes outside the image are
 * ignored, and blending draws a color over the pixel weighted by coverage and the color's alpha.
 */
#include "Host/HostSlateImage.h"
#include <stb_image.h>
#include <stb_image_write.h>

// Negative sizes are clamped to 0, which leaves an empty buffer.
FHostSlateImage::FHostSlateImage(int32 InWidth, int32 InHeight, const FColor& Fill)
    : Width(FMath::Max(0, InWidth)), Height(FMath::Max(0, InHeight)), Pixels(size_t(Width) * Height * 4)
{
	for (size_t Index = 0; Index < Pixels.size(); Index += 4)
	{
		Pixels[Index + 0] = Fill.R;
		Pixels[Index + 1] = Fill.G;
		Pixels[Index + 2] = Fill.B;
		Pixels[Index + 3] = Fill.A;
	}
}

FColor FHostSlateImage::GetPixel(int32 X, int32 Y) const
{
	if (X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		// Reads outside the image give transparent black.
		return FColor(0, 0, 0, 0);
	}
	const uint8* P = &Pixels[(size_t(Y) * Width + X) * 4];
	return FColor(P[0], P[1], P[2], P[3]);
}

void FHostSlateImage::SetPixel(int32 X, int32 Y, const FColor& Color)
{
	if (X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		return;
	}
	uint8* P = &Pixels[(size_t(Y) * Width + X) * 4];
	P[0] = Color.R;
	P[1] = Color.G;
	P[2] = Color.B;
	P[3] = Color.A;
}

void FHostSlateImage::BlendPixel(int32 X, int32 Y, const FColor& Color, float Coverage)
{
	if (X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		return;
	}
	// Coverage and the color's alpha multiply: a half-covered pixel of a color with alpha 128
	// blends at about 0.25.
	const float Alpha = FMath::Clamp(Coverage, 0.f, 1.f) * (Color.A / 255.f);
	if (Alpha <= 0.f)
	{
		return;
	}
	uint8* P = &Pixels[(size_t(Y) * Width + X) * 4];
	const uint8 Src[3] = {Color.R, Color.G, Color.B};
	for (int32 C = 0; C < 3; ++C)
	{
		// Source-over blend rounded to nearest; white over black at an alpha of 0.5 gives 0.5 ×
		// 255 + 0.5 = 128.
		P[C] = uint8(FMath::Clamp(int32(Src[C] * Alpha + P[C] * (1.f - Alpha) + 0.5f), 0, 255));
	}
	// Alpha uses the same rule with a source alpha of 255, so coverage raises opacity and never
	// lowers it.
	P[3] = uint8(FMath::Clamp(int32(255.f * Alpha + P[3] * (1.f - Alpha) + 0.5f), 0, 255));
}

bool FHostSlateImage::SavePng(const FString& Path) const
{
	// An image with no pixels is not written, and the call reports failure.
	if (Width == 0 || Height == 0)
	{
		return false;
	}
	return stbi_write_png(TCHAR_TO_UTF8(*Path), Width, Height, 4, Pixels.data(), Width * 4) != 0;
}

bool FHostSlateImage::LoadImage(const FString& Path, FHostSlateImage& Out)
{
	int W = 0;
	int H = 0;
	int Channels = 0;
	// The last argument asks stb_image for four channels whatever the file holds, which matches
	// the buffer layout.
	unsigned char* Data = stbi_load(TCHAR_TO_UTF8(*Path), &W, &H, &Channels, 4);
	if (!Data)
	{
		// On failure Out is left as it was.
		return false;
	}
	Out.Width = W;
	Out.Height = H;
	Out.Pixels.assign(Data, Data + size_t(W) * H * 4);
	stbi_image_free(Data);
	return true;
}
