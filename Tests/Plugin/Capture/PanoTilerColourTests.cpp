// The engine tiler's colour maths against its reference numbers, and the preview's decimation.

#include "TilerTestSupport.h"

#include "Math/Float16.h"
#include "Math/Float16Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
	using namespace TilerTest;

	FImage FloatRow(std::initializer_list<FLinearColor> Colours)
	{
		FImage Image(int32(Colours.size()), 1, 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		int32 Index = 0;
		for (const FLinearColor& C : Colours)
		{
			Image.AsRGBA32F()[Index++] = C;
		}
		return Image;
	}

	FFloat16Color HalfPixel(FImage& Image, int32 Index)
	{
		return Image.AsRGBA16F()[Index];
	}

	float SrgbByte(float Linear)
	{
		const float L = FMath::Clamp(Linear, 0.0f, 1.0f);
		return 255.0f * (L <= 0.0031308f ? L * 12.92f : 1.055f * std::pow(L, 1.0f / 2.4f) - 0.055f);
	}

	TEST(PanoTilerColour, Rec709ToAcesCgMatchesItsReferenceValuesInHalfPrecision)
	{
		const float Inf = std::numeric_limits<float>::infinity();
		FImage Image =
		    FloatRow({FLinearColor(1, 1, 1, 0.25f), FLinearColor(1, 0, 0, 1), FLinearColor(0, 0, 1, 1),
		              FLinearColor(-1, 0, 0, 1), FLinearColor(65504, 65504, 65504, 1), FLinearColor(Inf, 0, 0, 1),
		              FLinearColor(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1)});
		FOstraPanoTilerTestAccess::ConvertRec709ToACEScgInPlace(Image);
		ASSERT_EQ(Image.Format, ERawImageFormat::RGBA16F);
		ASSERT_EQ(Image.SizeX, 7);
		ASSERT_EQ(Image.SizeY, 1);

		// White lands a hair off 1 in single precision and exactly on 1 in half; alpha is not touched.
		const FFloat16Color White = HalfPixel(Image, 0);
		EXPECT_EQ(White.R.Encoded, 0x3C00);
		EXPECT_EQ(White.G.Encoded, 0x3C00);
		EXPECT_EQ(White.B.Encoded, 0x3C00);
		EXPECT_EQ(White.A.GetFloat(), 0.25f);

		// Pure primaries pick out the matrix columns.
		const FFloat16Color Red = HalfPixel(Image, 1);
		EXPECT_EQ(Red.R.Encoded, FFloat16(0.6131157f).Encoded);
		EXPECT_EQ(Red.G.Encoded, FFloat16(0.07019716f).Encoded);
		EXPECT_EQ(Red.B.Encoded, FFloat16(0.02061908f).Encoded);
		const FFloat16Color Blue = HalfPixel(Image, 2);
		EXPECT_EQ(Blue.R.Encoded, FFloat16(0.0473748f).Encoded);
		EXPECT_EQ(Blue.G.Encoded, FFloat16(0.01344913f).Encoded);
		EXPECT_EQ(Blue.B.Encoded, FFloat16(0.86980075f).Encoded);

		// Nothing is clamped: negatives stay negative, the largest half stays finite, infinity and NaN pass.
		const FFloat16Color Negative = HalfPixel(Image, 3);
		EXPECT_EQ(Negative.R.Encoded, FFloat16(-0.6131157f).Encoded);
		EXPECT_LT(Negative.G.GetFloat(), 0.0f);
		const FFloat16Color Largest = HalfPixel(Image, 4);
		EXPECT_EQ(Largest.R.Encoded, 0x7BFF);
		EXPECT_EQ(Largest.G.Encoded, 0x7BFF);
		EXPECT_EQ(Largest.B.Encoded, 0x7BFF);
		const FFloat16Color Infinite = HalfPixel(Image, 5);
		EXPECT_EQ(Infinite.R.Encoded, 0x7C00);
		EXPECT_EQ(Infinite.G.Encoded, 0x7C00);
		EXPECT_TRUE(std::isnan(HalfPixel(Image, 6).R.GetFloat()));
	}

	TEST(PanoTilerColour, ToneMapFollowsItsCurveAndSrgbClampsFromOneUp)
	{
		struct FCase
		{
			float Linear;
			float ToneMapped; // the curve's reference value
		};
		const FCase Cases[] = {
		    {0.0f, 0.0f}, {0.18f, 0.2669f}, {1.0f, 0.8038f}, {7.24f, 1.0f}, {10.0f, 1.0091f}, {1.0e6f, 1.0329f},
		};
		FImage Image(UE_ARRAY_COUNT(Cases), 1, 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
		{
			const float X = Cases[Index].Linear;
			Image.AsRGBA32F()[Index] = FLinearColor(X, X, X, 0.5f);
		}
		TArray<uint8> Bytes;
		FOstraPanoTilerTestAccess::TonemapLinearToBGRA8(Image, Bytes);
		ASSERT_EQ(Bytes.Num(), Image.SizeX * 4);
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
		{
			const float Expected = SrgbByte(Cases[Index].ToneMapped);
			for (int32 Channel = 0; Channel < 3; ++Channel)
			{
				EXPECT_NEAR(Bytes[Index * 4 + Channel], Expected, 1.0) << Cases[Index].Linear;
			}
			EXPECT_EQ(Bytes[Index * 4 + 3], 128) << "alpha passes through";
		}
	}

	TEST(PanoTilerColour, EquirectToBgra8ClampsAndEncodesSrgbWithoutToneMapping)
	{
		const FImage Image = FloatRow({FLinearColor(2.0f, -1.0f, 0.5f, 1.0f), FLinearColor(0.18f, 1.0f, 0.0f, 1.0f)});
		TArray<uint8> Bytes;
		FOstraPanoTilerTestAccess::ConvertEquirectToBGRA8(Image, Bytes);
		const TArray<uint8> Expected = {188, 0, 255, 255, 0, 255, uint8(SrgbByte(0.18f) + 0.5f), 255};
		EXPECT_EQ(Bytes, Expected);
	}

	TEST(PanoTilerColour, PreviewIsEveryFourthPixelFromTheTopLeft)
	{
		struct FCase
		{
			int32 Width, Height, PreviewWidth, PreviewHeight;
		};
		const FCase Cases[] = {{2048, 1024, 512, 256}, {2050, 1025, 512, 256}, {64, 32, 16, 8}};
		for (const FCase& Case : Cases)
		{
			// Only the pixels the preview keeps are white; a preview of any other pixel would be black.
			TArray<uint8> Pixels;
			Pixels.SetNumZeroed(Case.Width * Case.Height * 4);
			for (int32 Y = 0; Y < Case.Height; Y += 4)
			{
				for (int32 X = 0; X < Case.Width; X += 4)
				{
					std::memset(Pixels.GetData() + (int64(Y) * Case.Width + X) * 4, 255, 4);
				}
			}
			FScratchDir Dir;
			const FString Path = Dir / TEXT("p_preview.jpg");
			ASSERT_TRUE(FOstraPanoTilerTestAccess::WritePreviewJpeg(Pixels, Case.Width, Case.Height, Path));
			const FImage Preview = LoadImageFile(Path);
			ASSERT_EQ(Preview.SizeX, Case.PreviewWidth);
			ASSERT_EQ(Preview.SizeY, Case.PreviewHeight);
			int32 Darkest = 255;
			for (int32 Index = 0; Index < Preview.RawData.Num(); ++Index)
			{
				Darkest = FMath::Min<int32>(Darkest, Preview.RawData[Index]);
			}
			EXPECT_GE(Darkest, 250) << Case.Width << "x" << Case.Height;
		}
	}
} // namespace
