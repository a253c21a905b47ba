// Frame numbers, frame rates and ranges: conversions between frame grids and half-open ranges.

#include "Math/Range.h"
#include "Misc/FrameRate.h"
#include "Misc/QualifiedFrameTime.h"

#include <gtest/gtest.h>

TEST(FrameRateTest, TransformTimeFloorsToTheDestinationGrid)
{
	// Each case converts Frame from From to To and expects the floor Floor. The sub-frame must
	// stay in [0, 1) even for negative input.
	struct FCase
	{
		int32 Frame;
		FFrameRate From;
		FFrameRate To;
		int32 Floor;
	};
	// Examples: 20000 ticks at 24000/s times 24 / 24000 gives 20 frames. -1 tick is -1/1000 of a
	// frame, which floors to -1, not 0. 1 frame at 30/s is 24000 / 30 = 800 ticks. 30000 frames at
	// 30000/1001 fps last 1001 s, which is 24024000 ticks. The last two results overflow int32,
	// and the expected values are int32's maximum and minimum.
	const FCase Cases[] = {
	    {20000, FFrameRate(24000, 1), FFrameRate(24, 1), 20},
	    {130000, FFrameRate(24000, 1), FFrameRate(24, 1), 130},
	    {-1, FFrameRate(24000, 1), FFrameRate(24, 1), -1},
	    {999, FFrameRate(24000, 1), FFrameRate(24, 1), 0},
	    {150, FFrameRate(24, 1), FFrameRate(24, 1), 150},
	    {150, FFrameRate(24, 1), FFrameRate(24000, 1), 150000},
	    {1, FFrameRate(24, 1), FFrameRate(48, 1), 2},
	    {1, FFrameRate(30, 1), FFrameRate(24000, 1), 800},
	    {30000, FFrameRate(30000, 1001), FFrameRate(24000, 1), 24024000},
	    {2147483647, FFrameRate(24, 1), FFrameRate(24000, 1), 2147483647},
	    {-2147483647, FFrameRate(24, 1), FFrameRate(24000, 1), -2147483647 - 1},
	};
	for (const FCase& Case : Cases)
	{
		const FFrameTime Result = FFrameRate::TransformTime(FFrameTime(Case.Frame), Case.From, Case.To);
		EXPECT_EQ(Result.FloorToFrame().Value, Case.Floor)
		    << Case.Frame << " from " << Case.From.Numerator << "/" << Case.From.Denominator;
		EXPECT_GE(Result.GetSubFrame(), 0.0f);
		EXPECT_LT(Result.GetSubFrame(), 1.0f);
	}
}

TEST(FrameRateTest, SubFramesCarryThroughAConversionAndSecondsRoundTrip)
{
	// Half a display frame at 24 fps is 500 ticks at 24000.
	const FFrameTime Half(FFrameNumber(3), 0.5f);
	// 3.5 frames at 24/s is 3.5 × 1000 = 3500 ticks at 24000/s.
	EXPECT_EQ(FFrameRate::TransformTime(Half, FFrameRate(24, 1), FFrameRate(24000, 1)).FloorToFrame().Value, 3500);
	const FFrameTime Back = FFrameRate::TransformTime(FFrameTime(3500), FFrameRate(24000, 1), FFrameRate(24, 1));
	EXPECT_EQ(Back.FloorToFrame().Value, 3);
	EXPECT_NEAR(Back.GetSubFrame(), 0.5f, 1e-6);
	// 3.5 rounds to 4, so a half frame rounds up.
	EXPECT_EQ(Back.RoundToFrame().Value, 4);
	EXPECT_EQ(Back.CeilToFrame().Value, 4);

	const FFrameRate Rate(30, 1);
	// 45 frames at 30/s is 45 / 30 = 1.5 s.
	EXPECT_DOUBLE_EQ(Rate.AsSeconds(FFrameTime(45)), 1.5);
	EXPECT_EQ(Rate.AsFrameNumber(1.5).Value, 45);
	// 12 frames at 24/s is 0.5 s.
	EXPECT_NEAR(FQualifiedFrameTime(FFrameTime(12), FFrameRate(24, 1)).AsSeconds(), 0.5, 1e-12);
	EXPECT_TRUE(FFrameRate(24000, 1).IsMultipleOf(FFrameRate(24, 1)));
	// 24000 / (30000/1001) = 800.8, which is not a whole number.
	EXPECT_FALSE(FFrameRate(24000, 1).IsMultipleOf(FFrameRate(30000, 1001)));
}

TEST(RangeTest, HalfOpenRangesHoldTheirStartButNotTheirEnd)
{
	const TRange<FFrameNumber> Range(FFrameNumber(20), FFrameNumber(130));
	EXPECT_TRUE(Range.Contains(FFrameNumber(20)));
	EXPECT_TRUE(Range.Contains(FFrameNumber(129)));
	EXPECT_FALSE(Range.Contains(FFrameNumber(130)));
	EXPECT_FALSE(Range.Contains(FFrameNumber(19)));
	// 130 - 20 = 110 frames, because the end frame is excluded.
	EXPECT_EQ(Range.Size<FFrameNumber>().Value, 110);
	EXPECT_TRUE(Range.GetLowerBound().IsInclusive());
	EXPECT_TRUE(Range.GetUpperBound().IsExclusive());

	// Equal half-open bounds hold nothing, and reversed bounds are empty too. Inclusive(5, 5)
	// holds the single frame 5.
	EXPECT_TRUE(TRange<FFrameNumber>(FFrameNumber(5), FFrameNumber(5)).IsEmpty());
	EXPECT_TRUE(TRange<FFrameNumber>(FFrameNumber(6), FFrameNumber(5)).IsEmpty());
	EXPECT_FALSE(TRange<FFrameNumber>::Inclusive(FFrameNumber(5), FFrameNumber(5)).IsEmpty());
	EXPECT_TRUE(TRange<FFrameNumber>::Empty().IsEmpty());
}

TEST(RangeTest, OpenBoundsRunForeverAndIntersectionsKeepTheTighterBound)
{
	const TRange<FFrameNumber> All = TRange<FFrameNumber>::All();
	EXPECT_FALSE(All.HasLowerBound());
	EXPECT_FALSE(All.HasUpperBound());
	EXPECT_TRUE(All.Contains(FFrameNumber(-2147483647)));
	EXPECT_FALSE(All.IsEmpty());

	const TRange<FFrameNumber> A(FFrameNumber(0), FFrameNumber(100));
	const TRange<FFrameNumber> B(FFrameNumber(100), FFrameNumber(200));
	// A ends at 100 exclusive and B starts at 100, so they touch but share no frame.
	EXPECT_FALSE(A.Overlaps(B));
	EXPECT_TRUE(TRange<FFrameNumber>::Intersection(A, B).IsEmpty());
	const TRange<FFrameNumber> Cut = TRange<FFrameNumber>::Intersection(All, A);
	EXPECT_EQ(Cut, A);
	// Hull spans both ranges even where they do not overlap.
	EXPECT_EQ(TRange<FFrameNumber>::Hull(A, B), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(200)));
	EXPECT_TRUE(All.Contains(A));
	EXPECT_FALSE(A.Contains(All));
	EXPECT_TRUE(TRange<FFrameNumber>::AtLeast(FFrameNumber(10)).Contains(FFrameNumber(10)));
	// GreaterThan makes the lower bound exclusive, while AtLeast keeps it inclusive.
	EXPECT_FALSE(TRange<FFrameNumber>::GreaterThan(FFrameNumber(10)).Contains(FFrameNumber(10)));
}
