// Pixel work of the tiler: the float panorama, its colour conversions and the tile encoders.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostra
{
	/** A linear RGBA float image, rows from the top down. */
	struct FloatImage
	{
		int Width = 0;
		int Height = 0;
		std::vector<float> Rgba;
	};

	/** An 8-bit sRGB RGB image, rows from the top down. */
	struct Rgb8Image
	{
		int Width = 0;
		int Height = 0;
		std::vector<uint8_t> Rgb;
	};

	/** Decodes the bytes of a panorama's EXR, read from Path, as RGBA float (alpha 1 when absent). */
	bool DecodePanoramaExr(const std::string& Bytes, const std::string& Path, FloatImage& Out, std::string& Error);

	/** Rec.709 linear to ACEScg, in place, rounded through half precision as the tiles store it. */
	void ConvertRec709ToACEScg(FloatImage& Image);

	/** Filmic tone curve of one linear value (no exposure, no clamp). */
	float ToneMapFilmic(float X);

	/** Clamps to 0..1 and applies the sRGB curve, after the filmic tone map when asked. */
	Rgb8Image ToSrgb8(const FloatImage& Image, bool bToneMap);

	/** Every 4th pixel of every 4th row, from the top-left pixel. */
	Rgb8Image Decimate4(const Rgb8Image& Image);

	/** The square of Size x Size pixels whose top-left corner is (X0, Y0). */
	FloatImage CropFloat(const FloatImage& Image, int X0, int Y0, int Size);
	Rgb8Image CropRgb8(const Rgb8Image& Image, int X0, int Y0, int Size);

	/** JPEG bytes of the image at the given quality. */
	bool EncodeJpeg(const Rgb8Image& Image, int Quality, std::string& Out, std::string& Error);

	/** EXR bytes of the image as half-float RGBA. */
	bool EncodeExrHalf(const FloatImage& Image, std::string& Out, std::string& Error);

	/** IEEE half precision with round-to-nearest-even, and back. */
	uint16_t FloatToHalf(float Value);
	float HalfToFloat(uint16_t Half);
} // namespace ostra
