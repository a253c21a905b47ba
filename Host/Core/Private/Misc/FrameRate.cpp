/*
 * Treats a rate as a fraction of frames per second. Conversion between rates and the multiple test
 * use 128-bit products, and formatting prints the fraction.
 */
#include "Misc/FrameRate.h"

#include <cmath>
#include <numeric>

bool FFrameRate::IsMultipleOf(FFrameRate Other) const
{
	// Other's interval must be a whole number of this rate's intervals: (Other.Den / Other.Num) * (Num / Den).
	const __int128 Top = __int128(Other.Denominator) * Numerator;
	const __int128 Bottom = __int128(Other.Numerator) * Denominator;
	// For this 60/1 and Other 30/1, Top is 60 and Bottom 30, so 60fps is a multiple of 30fps; a
	// zero Bottom gives false.
	return Bottom != 0 && Top % Bottom == 0;
}

FFrameTime FFrameRate::TransformTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate)
{
	if (SourceRate == DestinationRate)
	{
		return SourceTime;
	}
	// 128-bit products: frame numbers near the int32 limits times large rates stay exact.
	const __int128 Scale = __int128(SourceRate.Denominator) * DestinationRate.Numerator;
	const __int128 Divisor = __int128(SourceRate.Numerator) * DestinationRate.Denominator;
	if (Divisor == 0)
	{
		return FFrameTime();
	}
	const __int128 Product = __int128(SourceTime.FrameNumber.Value) * Scale;
	// Frame 10 from 24fps to 30fps: Product 300 over Divisor 24 gives Whole 12 and Remainder 12, a
	// Fraction of 0.5, so the result is frame 12 with sub-frame 0.5.
	const __int128 Whole = Product / Divisor;
	const __int128 Remainder = Product % Divisor;
	const double Fraction =
	    double(Remainder) / double(Divisor) + double(SourceTime.GetSubFrame()) * double(Scale) / double(Divisor);
	// Division truncates towards zero, so a negative Product leaves a negative Fraction, and
	// flooring moves the frame down to keep the sub-frame in [0, 1): frame -1 from 24fps to 30fps
	// gives frame -2 with sub-frame 0.75.
	const double FloorFraction = std::floor(Fraction);
	const __int128 Frame = Whole + __int128(FloorFraction);
	// Results outside int32 clamp to its limits and lose the sub-frame.
	if (Frame > __int128(2147483647))
	{
		return FFrameTime(FFrameNumber(2147483647));
	}
	if (Frame < -__int128(2147483648LL))
	{
		return FFrameTime(FFrameNumber(int32(-2147483647 - 1)));
	}
	return FFrameTime(FFrameNumber(int32(Frame)), float(Fraction - FloorFraction));
}

FString FFrameRate::ToPrettyText() const
{
	if (Denominator == 1)
	{
		return FString::Printf(TEXT("%dfps"), Numerator);
	}
	return FString::Printf(TEXT("%d/%dfps"), Numerator, Denominator);
}
