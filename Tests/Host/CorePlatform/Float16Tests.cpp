#include "Math/Float16.h"
#include "Math/Float16Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FFloat16Test, NarrowsWithRoundToNearestEven)
{
	struct FCase
	{
		float Value;
		uint16 Bits;
	};
	const FCase Cases[] = {
	    {0.f, 0x0000},
	    {-0.f, 0x8000},
	    {1.f, 0x3C00},
	    {-2.f, 0xC000},
	    {65504.f, 0x7BFF},
	    // Halfway between 1 and the next half (1 + 2^-10): ties go to the even mantissa.
	    {1.f + 1.f / 2048.f, 0x3C00},
	    {1.f + 3.f / 2048.f, 0x3C02},
	    // Just above halfway rounds up.
	    {1.f + 1.f / 2048.f + 1.f / 65536.f, 0x3C01},
	    // Beyond the largest finite half after rounding: infinity.
	    {65520.f, 0x7C00},
	    {1e10f, 0x7C00},
	    {-1e10f, 0xFC00},
	    // Smallest subnormal, and half of it (a tie with zero, which is even).
	    {5.9604645e-8f, 0x0001},
	    {2.9802322e-8f, 0x0000},
	    {6.1035156e-5f, 0x0400},
	    {std::numeric_limits<float>::infinity(), 0x7C00},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FFloat16(Case.Value).Encoded, Case.Bits) << Case.Value;
	}
	EXPECT_TRUE(std::isnan(FFloat16(std::numeric_limits<float>::quiet_NaN()).GetFloat()));
}

TEST(FFloat16Test, EveryHalfWidensAndNarrowsBackToItself)
{
	for (uint32 Bits = 0; Bits <= 0xFFFF; ++Bits)
	{
		const FFloat16 Half = FFloat16::FromBits((uint16)Bits);
		const float Wide = Half.GetFloat();
		if (std::isnan(Wide))
		{
			EXPECT_EQ(Bits & 0x7C00, 0x7C00u);
			continue;
		}
		ASSERT_EQ(FFloat16(Wide).Encoded, Bits) << Bits;
	}
	EXPECT_EQ(FFloat16::FromBits(0x3555).GetFloat(), 0.333251953125f);
	const FLinearColor Color = FFloat16Color(FLinearColor(0.5f, -2.f, 1024.f, 1.f)).GetFloats();
	EXPECT_EQ(Color, FLinearColor(0.5f, -2.f, 1024.f, 1.f));
}
