#include "OstraImage.h"

#include "OstraExr.h"
#include "OstraParallel.h"

#include <tinyexr.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ostra
{
	uint16_t FloatToHalf(float Value)
	{
		uint32_t Bits;
		std::memcpy(&Bits, &Value, 4);
		const uint32_t Sign = (Bits >> 16) & 0x8000;
		const uint32_t Abs = Bits & 0x7FFFFFFF;
		if (Abs >= 0x7F800000)
		{
			// Infinity stays infinity, NaN stays a quiet NaN.
			return static_cast<uint16_t>(Sign | 0x7C00 | (Abs > 0x7F800000 ? 0x200 : 0));
		}
		if (Abs >= 0x477FF000)
		{
			return static_cast<uint16_t>(Sign | 0x7C00); // rounds past 65504
		}
		if (Abs < 0x38800000)
		{
			// Subnormal half: shift the mantissa with its hidden bit, rounding to nearest even.
			if (Abs < 0x33000000)
			{
				return static_cast<uint16_t>(Sign);
			}
			const uint32_t Exp = Abs >> 23;
			const uint32_t Mant = (Abs & 0x7FFFFF) | 0x800000;
			const uint32_t Shift = 126 - Exp;
			uint32_t Half = Mant >> Shift;
			const uint32_t Rest = Mant & ((1u << Shift) - 1);
			const uint32_t HalfWay = 1u << (Shift - 1);
			if (Rest > HalfWay || (Rest == HalfWay && (Half & 1)))
			{
				++Half;
			}
			return static_cast<uint16_t>(Sign | Half);
		}
		uint32_t Half = ((Abs - 0x38000000) >> 13);
		const uint32_t Rest = Abs & 0x1FFF;
		if (Rest > 0x1000 || (Rest == 0x1000 && (Half & 1)))
		{
			++Half;
		}
		return static_cast<uint16_t>(Sign | Half);
	}

	float HalfToFloat(uint16_t Half)
	{
		const uint32_t Sign = (Half & 0x8000u) << 16;
		uint32_t Exp = (Half >> 10) & 0x1F;
		uint32_t Mant = Half & 0x3FF;
		uint32_t Bits;
		if (Exp == 0x1F)
		{
			Bits = Sign | 0x7F800000 | (Mant << 13);
		}
		else if (Exp != 0)
		{
			Bits = Sign | ((Exp + 112) << 23) | (Mant << 13);
		}
		else if (Mant == 0)
		{
			Bits = Sign;
		}
		else
		{
			Exp = 113;
			while (!(Mant & 0x400))
			{
				Mant <<= 1;
				--Exp;
			}
			Bits = Sign | (Exp << 23) | ((Mant & 0x3FF) << 13);
		}
		float Out;
		std::memcpy(&Out, &Bits, 4);
		return Out;
	}

	bool DecodePanoramaExr(const std::string& Bytes, const std::string& Path, FloatImage& Out, std::string& Error)
	{
		std::string Reason;
		if (!DecodeExrRgba(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), PanoramaExrLimits(), Out.Rgba,
		                   Out.Width, Out.Height, Reason))
		{
			Error = "cannot read the EXR '" + Path + "': " + Reason;
			return false;
		}
		return true;
	}

	namespace
	{
		void ConvertPixelToACEScg(float* P)
		{
			// Through half precision on the way in and out, as the tiles store the values.
			const float R = HalfToFloat(FloatToHalf(P[0]));
			const float G = HalfToFloat(FloatToHalf(P[1]));
			const float B = HalfToFloat(FloatToHalf(P[2]));
			const float R2 = (0.6131157f * R + 0.33951008f * G) + 0.0473748f * B;
			const float G2 = (0.07019716f * R + 0.916355f * G) + 0.01344913f * B;
			const float B2 = (0.10958f * G + 0.02061908f * R) + 0.86980075f * B;
			P[0] = HalfToFloat(FloatToHalf(R2));
			P[1] = HalfToFloat(FloatToHalf(G2));
			P[2] = HalfToFloat(FloatToHalf(B2));
		}

		void EncodePixelSrgb(const float* In, uint8_t* Out, bool bToneMap)
		{
			for (int c = 0; c < 3; ++c)
			{
				float V = bToneMap ? ToneMapFilmic(In[c]) : In[c];
				V = std::isnan(V) ? 0.0f : std::clamp(V, 0.0f, 1.0f);
				const float S = V <= 0.0031308f ? V * 12.92f : 1.055f * std::pow(V, 1.0f / 2.4f) - 0.055f;
				Out[c] = static_cast<uint8_t>(std::lround(std::clamp(S, 0.0f, 1.0f) * 255.0f));
			}
		}
	} // namespace

	float ToneMapFilmic(float X)
	{
		return ((2.51f * X + 0.03f) * X) / ((2.43f * X + 0.59f) * X + 0.14f);
	}

	void ConvertRec709ToACEScg(FloatImage& Image)
	{
		const size_t Width = static_cast<size_t>(Image.Width);
		ParallelFor(Image.Height,
		            [&](int Row)
		            {
			            for (size_t i = Row * Width; i < (Row + 1) * Width; ++i)
			            {
				            ConvertPixelToACEScg(&Image.Rgba[4 * i]);
			            }
		            });
	}

	Rgb8Image ToSrgb8(const FloatImage& Image, bool bToneMap)
	{
		Rgb8Image Out;
		Out.Width = Image.Width;
		Out.Height = Image.Height;
		const size_t Width = static_cast<size_t>(Image.Width);
		Out.Rgb.resize(Width * Image.Height * 3);
		ParallelFor(Image.Height,
		            [&](int Row)
		            {
			            for (size_t i = Row * Width; i < (Row + 1) * Width; ++i)
			            {
				            EncodePixelSrgb(&Image.Rgba[4 * i], &Out.Rgb[3 * i], bToneMap);
			            }
		            });
		return Out;
	}

	Rgb8Image Decimate4(const Rgb8Image& Image)
	{
		Rgb8Image Out;
		Out.Width = Image.Width / 4;
		Out.Height = Image.Height / 4;
		Out.Rgb.resize(static_cast<size_t>(Out.Width) * Out.Height * 3);
		for (int y = 0; y < Out.Height; ++y)
		{
			for (int x = 0; x < Out.Width; ++x)
			{
				const uint8_t* Src = &Image.Rgb[(static_cast<size_t>(4 * y) * Image.Width + 4 * x) * 3];
				std::memcpy(&Out.Rgb[(static_cast<size_t>(y) * Out.Width + x) * 3], Src, 3);
			}
		}
		return Out;
	}

	FloatImage CropFloat(const FloatImage& Image, int X0, int Y0, int Size)
	{
		FloatImage Out;
		Out.Width = Size;
		Out.Height = Size;
		Out.Rgba.resize(static_cast<size_t>(Size) * Size * 4);
		for (int y = 0; y < Size; ++y)
		{
			const float* Src = &Image.Rgba[(static_cast<size_t>(Y0 + y) * Image.Width + X0) * 4];
			std::copy(Src, Src + static_cast<size_t>(Size) * 4, &Out.Rgba[static_cast<size_t>(y) * Size * 4]);
		}
		return Out;
	}

	Rgb8Image CropRgb8(const Rgb8Image& Image, int X0, int Y0, int Size)
	{
		Rgb8Image Out;
		Out.Width = Size;
		Out.Height = Size;
		Out.Rgb.resize(static_cast<size_t>(Size) * Size * 3);
		for (int y = 0; y < Size; ++y)
		{
			const uint8_t* Src = &Image.Rgb[(static_cast<size_t>(Y0 + y) * Image.Width + X0) * 3];
			std::copy(Src, Src + static_cast<size_t>(Size) * 3, &Out.Rgb[static_cast<size_t>(y) * Size * 3]);
		}
		return Out;
	}

	bool EncodeJpeg(const Rgb8Image& Image, int Quality, std::string& Out, std::string& Error)
	{
		tjhandle Handle = tjInitCompress();
		if (!Handle)
		{
			Error = "the JPEG encoder could not start";
			return false;
		}
		unsigned char* Jpeg = nullptr;
		unsigned long JpegSize = 0;
		const int Rc = tjCompress2(Handle, Image.Rgb.data(), Image.Width, 0, Image.Height, TJPF_RGB, &Jpeg, &JpegSize,
		                           TJSAMP_420, Quality, TJFLAG_ACCURATEDCT);
		if (Rc != 0)
		{
			Error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(Handle);
		}
		else
		{
			Out.assign(reinterpret_cast<const char*>(Jpeg), JpegSize);
		}
		tjFree(Jpeg);
		tjDestroy(Handle);
		return Rc == 0;
	}

	bool EncodeExrHalf(const FloatImage& Image, std::string& Out, std::string& Error)
	{
		// EXR stores channels by name in alphabetical order, each as its own plane.
		const size_t Count = static_cast<size_t>(Image.Width) * Image.Height;
		std::vector<float> Planes[4];
		const int SourceChannel[4] = {3, 2, 1, 0}; // A, B, G, R
		for (int c = 0; c < 4; ++c)
		{
			Planes[c].resize(Count);
			for (size_t i = 0; i < Count; ++i)
			{
				Planes[c][i] = Image.Rgba[4 * i + SourceChannel[c]];
			}
		}
		unsigned char* PlanePtrs[4] = {
		    reinterpret_cast<unsigned char*>(Planes[0].data()), reinterpret_cast<unsigned char*>(Planes[1].data()),
		    reinterpret_cast<unsigned char*>(Planes[2].data()), reinterpret_cast<unsigned char*>(Planes[3].data())};

		EXRHeader Header;
		InitEXRHeader(&Header);
		EXRImage Exr;
		InitEXRImage(&Exr);
		Exr.num_channels = 4;
		Exr.images = PlanePtrs;
		Exr.width = Image.Width;
		Exr.height = Image.Height;

		EXRChannelInfo Channels[4];
		std::memset(Channels, 0, sizeof(Channels));
		const char* Names[4] = {"A", "B", "G", "R"};
		int PixelTypes[4];
		int Requested[4];
		for (int c = 0; c < 4; ++c)
		{
			std::strncpy(Channels[c].name, Names[c], 255);
			PixelTypes[c] = TINYEXR_PIXELTYPE_FLOAT;
			Requested[c] = TINYEXR_PIXELTYPE_HALF;
		}
		Header.num_channels = 4;
		Header.channels = Channels;
		Header.pixel_types = PixelTypes;
		Header.requested_pixel_types = Requested;
		Header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;

		unsigned char* Memory = nullptr;
		const char* Err = nullptr;
		const size_t Size = SaveEXRImageToMemory(&Exr, &Header, &Memory, &Err);
		if (Size == 0)
		{
			Error = std::string("EXR encoding failed") + (Err ? std::string(": ") + Err : std::string());
			if (Err)
			{
				FreeEXRErrorMessage(Err);
			}
			return false;
		}
		Out.assign(reinterpret_cast<const char*>(Memory), Size);
		std::free(Memory);
		return true;
	}
} // namespace ostra
