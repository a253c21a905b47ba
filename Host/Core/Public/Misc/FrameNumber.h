#pragma once

// FFrameNumber: a whole frame on a frame grid (the grid's rate is kept elsewhere).

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/** A signed whole-frame number. */
struct FFrameNumber
{
	int32 Value = 0;

	constexpr FFrameNumber() = default;
	constexpr FFrameNumber(int32 InValue) : Value(InValue) {}

	FFrameNumber& operator+=(FFrameNumber Other)
	{
		Value += Other.Value;
		return *this;
	}
	FFrameNumber& operator-=(FFrameNumber Other)
	{
		Value -= Other.Value;
		return *this;
	}
	FFrameNumber& operator++()
	{
		++Value;
		return *this;
	}
	FFrameNumber& operator--()
	{
		--Value;
		return *this;
	}
	FFrameNumber operator-() const { return FFrameNumber(-Value); }

	friend constexpr bool operator==(FFrameNumber A, FFrameNumber B) { return A.Value == B.Value; }
	friend constexpr bool operator!=(FFrameNumber A, FFrameNumber B) { return A.Value != B.Value; }
	friend constexpr bool operator<(FFrameNumber A, FFrameNumber B) { return A.Value < B.Value; }
	friend constexpr bool operator>(FFrameNumber A, FFrameNumber B) { return A.Value > B.Value; }
	friend constexpr bool operator<=(FFrameNumber A, FFrameNumber B) { return A.Value <= B.Value; }
	friend constexpr bool operator>=(FFrameNumber A, FFrameNumber B) { return A.Value >= B.Value; }
	friend constexpr FFrameNumber operator+(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value + B.Value); }
	friend constexpr FFrameNumber operator-(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value - B.Value); }
	friend constexpr FFrameNumber operator*(FFrameNumber A, int32 B) { return FFrameNumber(A.Value * B); }
	friend constexpr FFrameNumber operator/(FFrameNumber A, int32 B) { return FFrameNumber(A.Value / B); }
	friend constexpr FFrameNumber operator%(FFrameNumber A, FFrameNumber B) { return FFrameNumber(A.Value % B.Value); }

	friend uint32 GetTypeHash(FFrameNumber In) { return uint32(In.Value); }
};
