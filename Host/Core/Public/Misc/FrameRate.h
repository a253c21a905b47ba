#pragma once

// FFrameRate: frames per second as a fraction, and conversions of times between two rates.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/FrameNumber.h"
#include "Misc/FrameTime.h"

/** Numerator frames every Denominator seconds. */
struct CORE_API FFrameRate
{
	int32 Numerator = 60000;
	int32 Denominator = 1;

	FFrameRate() = default;
	FFrameRate(int32 InNumerator, int32 InDenominator) : Numerator(InNumerator), Denominator(InDenominator) {}

	/** Both parts positive. */
	bool IsValid() const { return Numerator > 0 && Denominator > 0; }
	/** Frames per second as a number. */
	double AsDecimal() const { return double(Numerator) / double(Denominator); }
	/** Seconds per frame. */
	double AsInterval() const { return double(Denominator) / double(Numerator); }
	/** The seconds of a time on this grid. */
	double AsSeconds(FFrameTime Time) const { return Time.AsDecimal() * AsInterval(); }
	/** The time on this grid of a number of seconds. */
	FFrameTime AsFrameTime(double Seconds) const { return FFrameTime::FromDecimal(Seconds * AsDecimal()); }
	/** The frame on this grid at or before a number of seconds. */
	FFrameNumber AsFrameNumber(double Seconds) const { return AsFrameTime(Seconds).FloorToFrame(); }

	/** Whether every frame of Other falls on a frame of this rate. */
	bool IsMultipleOf(FFrameRate Other) const;
	/** Whether every frame of this rate falls on a frame of Other. */
	bool IsFactorOf(FFrameRate Other) const { return Other.IsMultipleOf(*this); }

	/**
	 * A time on SourceRate's grid as a time on DestinationRate's grid. Equal rates give the time back
	 * unchanged; otherwise the whole-frame part is converted exactly in 64-bit integers and the rest
	 * carried as a sub-frame, so FloorToFrame rounds toward negative infinity. Frames beyond the int32
	 * range are clamped to it.
	 */
	static FFrameTime TransformTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate);

	/** "30fps", or "30000/1001fps" for fractional rates. */
	FString ToPrettyText() const;

	friend bool operator==(const FFrameRate& A, const FFrameRate& B)
	{
		return A.Numerator == B.Numerator && A.Denominator == B.Denominator;
	}
	friend bool operator!=(const FFrameRate& A, const FFrameRate& B) { return !(A == B); }
	friend uint32 GetTypeHash(const FFrameRate& Rate)
	{
		return HashCombine(uint32(Rate.Numerator), uint32(Rate.Denominator));
	}
};

/** A time on SourceRate's grid as a time on DestinationRate's grid. */
inline FFrameTime ConvertFrameTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate)
{
	return FFrameRate::TransformTime(SourceTime, SourceRate, DestinationRate);
}
