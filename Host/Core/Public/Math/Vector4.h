#pragma once

#include "Math/Vector.h"

namespace UE::Math
{
	/** A 4-D vector (X, Y, Z, W). */
	template <typename T> struct TVector4
	{
		T X = 0;
		T Y = 0;
		T Z = 0;
		T W = 1;

		constexpr TVector4() = default;
		constexpr TVector4(T InX, T InY, T InZ, T InW = 1) : X(InX), Y(InY), Z(InZ), W(InW) {}
		constexpr TVector4(const TVector<T>& V, T InW = 1) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}

		constexpr TVector4 operator+(const TVector4& V) const { return {X + V.X, Y + V.Y, Z + V.Z, W + V.W}; }
		constexpr TVector4 operator-(const TVector4& V) const { return {X - V.X, Y - V.Y, Z - V.Z, W - V.W}; }
		constexpr TVector4 operator*(T S) const { return {X * S, Y * S, Z * S, W * S}; }
		constexpr bool operator==(const TVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
		constexpr bool operator!=(const TVector4& V) const { return !(*this == V); }
		T& operator[](int32 Index) { return (&X)[Index]; }
		T operator[](int32 Index) const { return (&X)[Index]; }

		/** The first three components. */
		constexpr TVector<T> XYZ() const { return {X, Y, Z}; }
	};
} // namespace UE::Math
