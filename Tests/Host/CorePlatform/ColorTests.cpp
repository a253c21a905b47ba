#include "Math/Color.h"

#include <gtest/gtest.h>

TEST(FLinearColorTest, DecodesSRGBBytesThroughTheTable)
{
	struct FCase
	{
		uint8 Byte;
		float Linear;
	};
	// Values from the piecewise sRGB curve; a plain byte / 255 would give 0.118 for 30.
	const FCase Cases[] = {
	    {0, 0.f},          {10, 0.0030353f},  {30, 0.0129830f}, {74, 0.0684782f},
	    {128, 0.2158605f}, {224, 0.7454042f}, {255, 1.f},
	};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Color(FColor(Case.Byte, Case.Byte, Case.Byte));
		EXPECT_NEAR(Color.R, Case.Linear, 1e-6f) << int(Case.Byte);
		EXPECT_EQ(Color.R, Color.G);
		EXPECT_EQ(Color.R, Color.B);
		EXPECT_EQ(Color.A, 1.f);
	}
	EXPECT_EQ(FLinearColor(FColor(255, 255, 255)).R, 1.f);
	EXPECT_EQ(FLinearColor(FColor(1, 2, 3, 0)).A, 0.f);
}

TEST(FLinearColorTest, SRGBBytesSurviveARoundTrip)
{
	for (int32 Byte = 0; Byte < 256; ++Byte)
	{
		const FColor Original((uint8)Byte, (uint8)(255 - Byte), (uint8)(Byte / 2), (uint8)Byte);
		EXPECT_EQ(FLinearColor(Original).ToFColorSRGB(), Original) << Byte;
	}
	EXPECT_EQ(FLinearColor(2.f, -1.f, 0.5f, 1.f).ToFColor(false), FColor(255, 0, 127, 255));
}

TEST(FColorTest, StoresBytesInBGRAOrder)
{
	const FColor Color(1, 2, 3, 4);
	const uint8* Bytes = reinterpret_cast<const uint8*>(&Color);
	EXPECT_EQ(Bytes[0], 3);
	EXPECT_EQ(Bytes[1], 2);
	EXPECT_EQ(Bytes[2], 1);
	EXPECT_EQ(Bytes[3], 4);
	EXPECT_EQ(Color.DWColor(), 0x04010203u);
	EXPECT_EQ(FLinearColor::White, FLinearColor(1, 1, 1, 1));
	EXPECT_EQ(FLinearColor::Transparent.A, 0.f);
}
