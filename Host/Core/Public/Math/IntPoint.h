#pragma once

#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

namespace UE::Math
{
	/** A 2-D integer point or size, such as an image resolution. */
	template <typename T> struct TIntPoint
	{
		T X = 0;
		T Y = 0;

		static const TIntPoint ZeroValue;
		static const TIntPoint NoneValue;

		constexpr TIntPoint() = default;
		constexpr TIntPoint(T InX, T InY) : X(InX), Y(InY) {}
		explicit constexpr TIntPoint(T InXY) : X(InXY), Y(InXY) {}

		constexpr bool operator==(const TIntPoint& P) const { return X == P.X && Y == P.Y; }
		constexpr bool operator!=(const TIntPoint& P) const { return !(*this == P); }
		constexpr TIntPoint operator+(const TIntPoint& P) const { return {X + P.X, Y + P.Y}; }
		constexpr TIntPoint operator-(const TIntPoint& P) const { return {X - P.X, Y - P.Y}; }
		constexpr TIntPoint operator*(T Scale) const { return {X * Scale, Y * Scale}; }
		constexpr TIntPoint operator/(T Divisor) const { return {X / Divisor, Y / Divisor}; }
		constexpr TIntPoint operator*(const TIntPoint& P) const { return {X * P.X, Y * P.Y}; }
		constexpr TIntPoint operator/(const TIntPoint& P) const { return {X / P.X, Y / P.Y}; }
		TIntPoint& operator+=(const TIntPoint& P) { return *this = *this + P; }
		TIntPoint& operator-=(const TIntPoint& P) { return *this = *this - P; }
		TIntPoint& operator*=(T Scale) { return *this = *this * Scale; }
		TIntPoint& operator/=(T Divisor) { return *this = *this / Divisor; }
		T& operator[](int32 Index) { return (&X)[Index]; }
		T operator[](int32 Index) const { return (&X)[Index]; }

		constexpr T GetMax() const { return FMath::Max(X, Y); }
		constexpr T GetMin() const { return FMath::Min(X, Y); }
		T Size() const { return (T)std::sqrt((double)X * X + (double)Y * Y); }
		constexpr T SizeSquared() const { return X * X + Y * Y; }
		constexpr TIntPoint ComponentMin(const TIntPoint& P) const { return {FMath::Min(X, P.X), FMath::Min(Y, P.Y)}; }
		constexpr TIntPoint ComponentMax(const TIntPoint& P) const { return {FMath::Max(X, P.X), FMath::Max(Y, P.Y)}; }
	};

	template <typename T> const TIntPoint<T> TIntPoint<T>::ZeroValue(0, 0);
	template <typename T> const TIntPoint<T> TIntPoint<T>::NoneValue(-1, -1);
} // namespace UE::Math

namespace UE::Math
{
	/** Hash for map and set keys (found by argument-dependent lookup). */
	template <typename T> inline uint32 GetTypeHash(const TIntPoint<T>& P)
	{
		uint64 H = (uint64)(uint32)P.X * 0x9E3779B97F4A7C15ull;
		H ^= (uint64)(uint32)P.Y + 0x7F4A7C159E3779B9ull + (H << 6) + (H >> 2);
		return (uint32)(H ^ (H >> 32));
	}
} // namespace UE::Math
