#pragma once

// FFrameTime: a time on a frame grid, as a whole frame plus a fraction of the next one.

#include "CoreTypes.h"
#include "Misc/FrameNumber.h"

#include <cmath>

/** A frame number and a sub-frame in [0, 1). */
struct FFrameTime
{
	FFrameNumber FrameNumber;

	FFrameTime() = default;
	FFrameTime(int32 InFrame) : FrameNumber(InFrame) {}
	FFrameTime(FFrameNumber InFrame) : FrameNumber(InFrame) {}
	/** A sub-frame outside [0, 1) is clamped into it. */
	FFrameTime(FFrameNumber InFrame, float InSubFrame) : FrameNumber(InFrame), SubFrame(ClampSubFrame(InSubFrame)) {}

	/** The time of a decimal frame value (floored to its frame, the rest as sub-frame). */
	static FFrameTime FromDecimal(double InDecimal)
	{
		const double Floor = std::floor(InDecimal);
		const double Clamped = Floor < -2147483648.0 ? -2147483648.0 : (Floor > 2147483647.0 ? 2147483647.0 : Floor);
		return FFrameTime(FFrameNumber(int32(Clamped)), float(InDecimal - Floor));
	}

	FFrameNumber GetFrame() const { return FrameNumber; }
	float GetSubFrame() const { return SubFrame; }
	/** The frame at or before this time. */
	FFrameNumber FloorToFrame() const { return FrameNumber; }
	/** The frame at or after this time. */
	FFrameNumber CeilToFrame() const { return SubFrame == 0.0f ? FrameNumber : FrameNumber + 1; }
	/** The nearest frame; halves round up. */
	FFrameNumber RoundToFrame() const { return SubFrame < 0.5f ? FrameNumber : FrameNumber + 1; }
	double AsDecimal() const { return double(FrameNumber.Value) + double(SubFrame); }

	friend bool operator==(const FFrameTime& A, const FFrameTime& B)
	{
		return A.FrameNumber == B.FrameNumber && A.SubFrame == B.SubFrame;
	}
	friend bool operator!=(const FFrameTime& A, const FFrameTime& B) { return !(A == B); }
	friend bool operator<(const FFrameTime& A, const FFrameTime& B)
	{
		return A.FrameNumber != B.FrameNumber ? A.FrameNumber < B.FrameNumber : A.SubFrame < B.SubFrame;
	}
	friend bool operator>(const FFrameTime& A, const FFrameTime& B) { return B < A; }
	friend bool operator<=(const FFrameTime& A, const FFrameTime& B) { return !(B < A); }
	friend bool operator>=(const FFrameTime& A, const FFrameTime& B) { return !(A < B); }
	friend FFrameTime operator+(const FFrameTime& A, const FFrameTime& B)
	{
		return FromDecimal(A.AsDecimal() + B.AsDecimal());
	}
	friend FFrameTime operator-(const FFrameTime& A, const FFrameTime& B)
	{
		return FromDecimal(A.AsDecimal() - B.AsDecimal());
	}
	friend FFrameTime operator*(const FFrameTime& A, double Scale) { return FromDecimal(A.AsDecimal() * Scale); }

private:
	static float ClampSubFrame(float In)
	{
		// The largest float below one keeps the sub-frame inside its frame.
		return In < 0.0f ? 0.0f : (In >= 1.0f ? 0.99999994f : In);
	}

	float SubFrame = 0.0f;
};
