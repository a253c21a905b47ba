#pragma once

#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

namespace UE::Math
{
	/** A 2-D vector; FVector2D is the double-precision one. */
	template <typename T> struct TVector2
	{
		T X = 0;
		T Y = 0;

		static const TVector2 ZeroVector;
		static const TVector2 UnitVector;

		constexpr TVector2() = default;
		constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
		explicit constexpr TVector2(T InF) : X(InF), Y(InF) {}

		/** Converts between precisions. */
		template <typename U, typename = std::enable_if_t<!std::is_same_v<T, U>>>
		explicit constexpr TVector2(const TVector2<U>& V) : X((T)V.X), Y((T)V.Y)
		{
		}

		/** Converts from an integer point. */
		template <typename I> constexpr TVector2(const TIntPoint<I>& P);

		static TVector2 Zero() { return ZeroVector; }
		static TVector2 One() { return UnitVector; }

		constexpr TVector2 operator+(const TVector2& V) const { return {X + V.X, Y + V.Y}; }
		constexpr TVector2 operator-(const TVector2& V) const { return {X - V.X, Y - V.Y}; }
		constexpr TVector2 operator*(const TVector2& V) const { return {X * V.X, Y * V.Y}; }
		constexpr TVector2 operator/(const TVector2& V) const { return {X / V.X, Y / V.Y}; }
		template <typename S> constexpr TVector2 operator*(S Scale) const { return {X * (T)Scale, Y * (T)Scale}; }
		template <typename S> constexpr TVector2 operator/(S Scale) const { return {X / (T)Scale, Y / (T)Scale}; }
		constexpr TVector2 operator-() const { return {-X, -Y}; }
		TVector2& operator+=(const TVector2& V) { return *this = *this + V; }
		TVector2& operator-=(const TVector2& V) { return *this = *this - V; }
		TVector2& operator*=(const TVector2& V) { return *this = *this * V; }
		TVector2& operator/=(const TVector2& V) { return *this = *this / V; }
		template <typename S> TVector2& operator*=(S Scale) { return *this = *this * Scale; }
		template <typename S> TVector2& operator/=(S Scale) { return *this = *this / Scale; }
		constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
		constexpr bool operator!=(const TVector2& V) const { return !(*this == V); }

		/** Dot product. */
		constexpr T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }

		/** The Z of the 3-D cross product. */
		constexpr T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }

		T& operator[](int32 Index) { return (&X)[Index]; }
		T operator[](int32 Index) const { return (&X)[Index]; }

		static constexpr T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
		static T Distance(const TVector2& A, const TVector2& B) { return (A - B).Size(); }
		static constexpr T DistSquared(const TVector2& A, const TVector2& B) { return (A - B).SizeSquared(); }
		static constexpr TVector2 Max(const TVector2& A, const TVector2& B)
		{
			return {FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)};
		}
		static constexpr TVector2 Min(const TVector2& A, const TVector2& B)
		{
			return {FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)};
		}

		T Size() const { return std::sqrt(X * X + Y * Y); }
		T Length() const { return Size(); }
		constexpr T SizeSquared() const { return X * X + Y * Y; }
		constexpr T GetMax() const { return FMath::Max(X, Y); }
		constexpr T GetMin() const { return FMath::Min(X, Y); }
		constexpr TVector2 GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y)}; }
		constexpr bool IsZero() const { return X == 0 && Y == 0; }
		bool IsNearlyZero(T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
		}
		bool Equals(const TVector2& V, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
		}

		/** A unit vector along this one, or zero when the squared length is below Tolerance. */
		TVector2 GetSafeNormal(T Tolerance = (T)UE_SMALL_NUMBER) const
		{
			const T SquareSum = SizeSquared();
			if (SquareSum > Tolerance)
			{
				return *this * ((T)1 / std::sqrt(SquareSum));
			}
			return ZeroVector;
		}

		/** Normalises in place; a too short vector becomes zero. */
		void Normalize(T Tolerance = (T)UE_SMALL_NUMBER) { *this = GetSafeNormal(Tolerance); }

		/** Rounded to whole numbers (halves up). */
		TVector2 RoundToVector() const { return {(T)FMath::RoundToDouble(X), (T)FMath::RoundToDouble(Y)}; }

		/** Each component clamped to [Min, Max]. */
		TVector2 ClampAxes(T MinAxisVal, T MaxAxisVal) const
		{
			return {FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal)};
		}
	};

	template <typename T> const TVector2<T> TVector2<T>::ZeroVector(0, 0);
	template <typename T> const TVector2<T> TVector2<T>::UnitVector(1, 1);

	template <typename S, typename T, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
	constexpr TVector2<T> operator*(S Scale, const TVector2<T>& V)
	{
		return V * Scale;
	}
} // namespace UE::Math

#include "Math/IntPoint.h"

namespace UE::Math
{
	template <typename T>
	template <typename I>
	constexpr TVector2<T>::TVector2(const TIntPoint<I>& P) : X((T)P.X), Y((T)P.Y)
	{
	}
} // namespace UE::Math
