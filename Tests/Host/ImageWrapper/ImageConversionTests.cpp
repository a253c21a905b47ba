// FImage conversions between pixel formats and gamma spaces.

#include "ImageCore.h"
#include <gtest/gtest.h>
#include <type_traits>

TEST(HostImageCore, ConversionsDecodeSrgbClampEightBitTargetsAndKeepFloats)
{
	struct FCase
	{
		const char* Name;
		FLinearColor Source; // written through an RGBA32F image
		ERawImageFormat::Type Target;
		EGammaSpace Gamma;
		FLinearColor Expected; // read back in linear light
		float Tolerance;
	};
	const FCase Cases[] = {
	    {"sRGB bytes clamp above one and below zero", FLinearColor(2.f, -1.f, 0.5f, 1.f), ERawImageFormat::BGRA8,
	     EGammaSpace::sRGB, FLinearColor(1.f, 0.f, 0.5f, 1.f), 0.004f},
	    {"linear bytes keep the value", FLinearColor(0.25f, 0.5f, 0.75f, 0.5f), ERawImageFormat::BGRA8,
	     EGammaSpace::Linear, FLinearColor(0.25f, 0.5f, 0.75f, 0.5f), 0.003f},
	    {"half floats pass large and negative values", FLinearColor(1000.f, -2.5f, 0.1f, 1.f), ERawImageFormat::RGBA16F,
	     EGammaSpace::Linear, FLinearColor(1000.f, -2.5f, 0.1f, 1.f), 0.0005f},
	    {"grey takes the luminance", FLinearColor(1.f, 1.f, 1.f, 1.f), ERawImageFormat::G8, EGammaSpace::sRGB,
	     FLinearColor(1.f, 1.f, 1.f, 1.f), 0.001f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FImage Source(2, 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		Source.AsRGBA32F()[0] = Case.Source;
		Source.AsRGBA32F()[1] = Case.Source;
		FImage Converted;
		Source.CopyTo(Converted, Case.Target, Case.Gamma);
		ASSERT_EQ(Converted.GetImageSizeBytes(), 2 * ERawImageFormat::GetBytesPerPixel(Case.Target));
		const FLinearColor Read = Converted.GetOnePixelLinear(1, 0);
		EXPECT_NEAR(Read.R, Case.Expected.R, Case.Tolerance * FMath::Max(1.f, FMath::Abs(Case.Expected.R)));
		EXPECT_NEAR(Read.G, Case.Expected.G, Case.Tolerance * FMath::Max(1.f, FMath::Abs(Case.Expected.G)));
		EXPECT_NEAR(Read.B, Case.Expected.B, Case.Tolerance);
		EXPECT_NEAR(Read.A, Case.Expected.A, Case.Tolerance);
	}
}

TEST(HostImageCore, SrgbBytesDecodeThroughTheCurveAndSurviveARoundTrip)
{
	FImage Bytes(256, 1, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	for (int32 Index = 0; Index < 256; ++Index)
	{
		Bytes.AsBGRA8()[Index] = FColor(uint8(Index), uint8(255 - Index), uint8(Index / 2), 255);
	}
	FImage Linear;
	Bytes.CopyTo(Linear, ERawImageFormat::RGBA16F, EGammaSpace::Linear);
	EXPECT_EQ(Linear.GammaSpace, EGammaSpace::Linear);
	EXPECT_NEAR(Linear.AsRGBA16F()[128].R.GetFloat(), 0.2158f, 0.001f);

	// Converting in place back to bytes gives the same bytes.
	Linear.ChangeFormat(ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	EXPECT_EQ(Linear.RawData, Bytes.RawData);
}

// As in the engine, a view over untyped pixels takes a writable pointer: code that hands it read-only bytes
// must say what they hold through one of the typed colour constructors, or it does not compile there.
TEST(HostImageCore, ViewsTakeReadOnlyPixelsOnlyAsTypedColours)
{
	static_assert(!std::is_constructible_v<FImageView, const void*, int32, int32, ERawImageFormat::Type, EGammaSpace>);
	static_assert(!std::is_constructible_v<FImageView, const uint8*, int32, int32, ERawImageFormat::Type, EGammaSpace>);
	static_assert(std::is_constructible_v<FImageView, uint8*, int32, int32, ERawImageFormat::Type, EGammaSpace>);
	static_assert(std::is_same_v<decltype(FImageView::RawData), void*>);

	const FFloat16Color Halves[2] = {};
	const FImageView Half(Halves, 2, 1);
	EXPECT_EQ(Half.Format, ERawImageFormat::RGBA16F);
	EXPECT_EQ(Half.GammaSpace, EGammaSpace::Linear);
	const FColor Bytes[2] = {};
	const FImageView Bgra(Bytes, 1, 2);
	EXPECT_EQ(Bgra.Format, ERawImageFormat::BGRA8);
	EXPECT_EQ(Bgra.GammaSpace, EGammaSpace::sRGB);
	EXPECT_EQ(Bgra.RawData, static_cast<const void*>(Bytes));
}
