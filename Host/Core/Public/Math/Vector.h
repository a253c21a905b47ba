#pragma once

#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

namespace UE::Math
{
	/** A 3-D vector; FVector is the double-precision one. */
	template <typename T> struct TVector
	{
		T X = 0;
		T Y = 0;
		T Z = 0;

		static const TVector ZeroVector;
		static const TVector OneVector;
		static const TVector UpVector;
		static const TVector DownVector;
		static const TVector ForwardVector;
		static const TVector BackwardVector;
		static const TVector RightVector;
		static const TVector LeftVector;
		static const TVector XAxisVector;
		static const TVector YAxisVector;
		static const TVector ZAxisVector;

		constexpr TVector() = default;
		constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
		explicit constexpr TVector(T InF) : X(InF), Y(InF), Z(InF) {}

		/** Converts between precisions. */
		template <typename U, typename = std::enable_if_t<!std::is_same_v<T, U>>>
		explicit constexpr TVector(const TVector<U>& V) : X((T)V.X), Y((T)V.Y), Z((T)V.Z)
		{
		}

		constexpr TVector operator+(const TVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
		constexpr TVector operator-(const TVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
		constexpr TVector operator*(const TVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
		constexpr TVector operator/(const TVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
		template <typename S> constexpr TVector operator*(S Scale) const
		{
			return {X * (T)Scale, Y * (T)Scale, Z * (T)Scale};
		}
		template <typename S> constexpr TVector operator/(S Scale) const
		{
			const T Inv = (T)1 / (T)Scale;
			return {X * Inv, Y * Inv, Z * Inv};
		}
		template <typename S> constexpr TVector operator+(S Bias) const
		{
			return {X + (T)Bias, Y + (T)Bias, Z + (T)Bias};
		}
		template <typename S> constexpr TVector operator-(S Bias) const
		{
			return {X - (T)Bias, Y - (T)Bias, Z - (T)Bias};
		}
		constexpr TVector operator-() const { return {-X, -Y, -Z}; }
		TVector& operator+=(const TVector& V) { return *this = *this + V; }
		TVector& operator-=(const TVector& V) { return *this = *this - V; }
		TVector& operator*=(const TVector& V) { return *this = *this * V; }
		TVector& operator/=(const TVector& V) { return *this = *this / V; }
		template <typename S> TVector& operator*=(S Scale) { return *this = *this * Scale; }
		template <typename S> TVector& operator/=(S Scale) { return *this = *this / Scale; }
		constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
		constexpr bool operator!=(const TVector& V) const { return !(*this == V); }

		/** Dot product. */
		constexpr T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

		/** Cross product. */
		constexpr TVector operator^(const TVector& V) const
		{
			return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
		}

		T& operator[](int32 Index) { return (&X)[Index]; }
		T operator[](int32 Index) const { return (&X)[Index]; }

		static constexpr T DotProduct(const TVector& A, const TVector& B) { return A | B; }
		static constexpr TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }
		static T Dist(const TVector& A, const TVector& B) { return (A - B).Size(); }
		static T Distance(const TVector& A, const TVector& B) { return (A - B).Size(); }
		static constexpr T DistSquared(const TVector& A, const TVector& B) { return (A - B).SizeSquared(); }

		T Size() const { return std::sqrt(X * X + Y * Y + Z * Z); }
		T Length() const { return Size(); }
		constexpr T SizeSquared() const { return X * X + Y * Y + Z * Z; }
		constexpr T SquaredLength() const { return SizeSquared(); }
		T Size2D() const { return std::sqrt(X * X + Y * Y); }
		constexpr T SizeSquared2D() const { return X * X + Y * Y; }
		constexpr T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
		constexpr T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
		constexpr T GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
		constexpr TVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }
		constexpr TVector ComponentMin(const TVector& V) const
		{
			return {FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z)};
		}
		constexpr TVector ComponentMax(const TVector& V) const
		{
			return {FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z)};
		}
		constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
		bool IsNearlyZero(T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
		}
		bool Equals(const TVector& V, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
			       FMath::Abs(Z - V.Z) <= Tolerance;
		}
		bool IsNormalized() const { return FMath::Abs((T)1 - SizeSquared()) < (T)0.01; }
		bool ContainsNaN() const { return !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z); }

		/** A unit vector along this one, or zero when the squared length is below Tolerance. */
		TVector GetSafeNormal(T Tolerance = (T)UE_SMALL_NUMBER) const
		{
			const T SquareSum = SizeSquared();
			if (SquareSum == (T)1)
			{
				return *this;
			}
			if (SquareSum < Tolerance)
			{
				return ZeroVector;
			}
			return *this * ((T)1 / std::sqrt(SquareSum));
		}

		/** A unit vector along this one in the XY plane, or zero when too short. */
		TVector GetSafeNormal2D(T Tolerance = (T)UE_SMALL_NUMBER) const
		{
			const T SquareSum = SizeSquared2D();
			if (SquareSum < Tolerance)
			{
				return ZeroVector;
			}
			const T Scale = (T)1 / std::sqrt(SquareSum);
			return {X * Scale, Y * Scale, 0};
		}

		/** A unit vector along this one; the caller knows the length is not zero. */
		TVector GetUnsafeNormal() const { return *this * ((T)1 / Size()); }

		/** Normalises in place; returns false (leaving the vector as is) when too short. */
		bool Normalize(T Tolerance = (T)UE_SMALL_NUMBER)
		{
			const T SquareSum = SizeSquared();
			if (SquareSum > Tolerance)
			{
				*this *= (T)1 / std::sqrt(SquareSum);
				return true;
			}
			return false;
		}

		/** The yaw and pitch (no roll) that point along this vector. */
		TRotator<T> Rotation() const;

		/** Same as Rotation. */
		TRotator<T> ToOrientationRotator() const;

		/** The rotation that points the forward axis along this vector. */
		TQuat<T> ToOrientationQuat() const;
	};

	template <typename T> const TVector<T> TVector<T>::ZeroVector(0, 0, 0);
	template <typename T> const TVector<T> TVector<T>::OneVector(1, 1, 1);
	template <typename T> const TVector<T> TVector<T>::UpVector(0, 0, 1);
	template <typename T> const TVector<T> TVector<T>::DownVector(0, 0, -1);
	template <typename T> const TVector<T> TVector<T>::ForwardVector(1, 0, 0);
	template <typename T> const TVector<T> TVector<T>::BackwardVector(-1, 0, 0);
	template <typename T> const TVector<T> TVector<T>::RightVector(0, 1, 0);
	template <typename T> const TVector<T> TVector<T>::LeftVector(0, -1, 0);
	template <typename T> const TVector<T> TVector<T>::XAxisVector(1, 0, 0);
	template <typename T> const TVector<T> TVector<T>::YAxisVector(0, 1, 0);
	template <typename T> const TVector<T> TVector<T>::ZAxisVector(0, 0, 1);

	template <typename S, typename T, typename = std::enable_if_t<std::is_arithmetic_v<S>>>
	constexpr TVector<T> operator*(S Scale, const TVector<T>& V)
	{
		return V * Scale;
	}
} // namespace UE::Math

// The rotator and quaternion complete Rotation() and ToOrientationQuat().
#include "Math/Rotator.h"
#include "Math/Quat.h"

namespace UE::Math
{
	template <typename T> TRotator<T> TVector<T>::Rotation() const
	{
		return TRotator<T>(FMath::RadiansToDegrees(std::atan2(Z, std::sqrt(X * X + Y * Y))),
		                   FMath::RadiansToDegrees(std::atan2(Y, X)), (T)0);
	}

	template <typename T> TRotator<T> TVector<T>::ToOrientationRotator() const
	{
		return Rotation();
	}

	template <typename T> TQuat<T> TVector<T>::ToOrientationQuat() const
	{
		return Rotation().Quaternion();
	}
} // namespace UE::Math

namespace UE::Math
{
	/** Hash for map and set keys (found by argument-dependent lookup). */
	template <typename T> inline uint32 GetTypeHash(const TVector<T>& V)
	{
		uint64 H = 1469598103934665603ull;
		const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(&V);
		for (size_t i = 0; i < sizeof(V); ++i)
		{
			H = (H ^ Bytes[i]) * 1099511628211ull;
		}
		return (uint32)(H ^ (H >> 32));
	}
} // namespace UE::Math
