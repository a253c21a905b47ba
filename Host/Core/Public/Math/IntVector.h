#pragma once

#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

namespace UE::Math
{
	/** A 3-D integer vector, usable as a map key. */
	template <typename T> struct TIntVector3
	{
		T X = 0;
		T Y = 0;
		T Z = 0;

		static const TIntVector3 ZeroValue;
		static const TIntVector3 NoneValue;

		constexpr TIntVector3() = default;
		constexpr TIntVector3(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
		explicit constexpr TIntVector3(T InValue) : X(InValue), Y(InValue), Z(InValue) {}

		constexpr bool operator==(const TIntVector3& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
		constexpr bool operator!=(const TIntVector3& V) const { return !(*this == V); }
		constexpr TIntVector3 operator+(const TIntVector3& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
		constexpr TIntVector3 operator-(const TIntVector3& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
		constexpr TIntVector3 operator*(T Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
		constexpr TIntVector3 operator/(T Divisor) const { return {X / Divisor, Y / Divisor, Z / Divisor}; }
		TIntVector3& operator+=(const TIntVector3& V) { return *this = *this + V; }
		TIntVector3& operator-=(const TIntVector3& V) { return *this = *this - V; }
		T& operator[](int32 Index) { return (&X)[Index]; }
		T operator[](int32 Index) const { return (&X)[Index]; }

		constexpr T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
		constexpr T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
		constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
	};

	template <typename T> const TIntVector3<T> TIntVector3<T>::ZeroValue(0, 0, 0);
	template <typename T> const TIntVector3<T> TIntVector3<T>::NoneValue(-1, -1, -1);
} // namespace UE::Math

namespace UE::Math
{
	/** Hash for map and set keys (found by argument-dependent lookup). */
	template <typename T> inline uint32 GetTypeHash(const TIntVector3<T>& V)
	{
		uint64 H = 1469598103934665603ull;
		for (const T C : {V.X, V.Y, V.Z})
		{
			H = (H ^ (uint64)(uint32)C) * 1099511628211ull;
			H ^= H >> 29;
		}
		return (uint32)(H ^ (H >> 32));
	}
} // namespace UE::Math
