#pragma once

#include "Math/Vector.h"

namespace UE::Math
{
	/** A rotation in degrees: Pitch about Y, Yaw about Z, Roll about X. */
	template <typename T> struct TRotator
	{
		T Pitch = 0;
		T Yaw = 0;
		T Roll = 0;

		static const TRotator ZeroRotator;

		constexpr TRotator() = default;
		constexpr TRotator(T InPitch, T InYaw, T InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
		explicit constexpr TRotator(T InF) : Pitch(InF), Yaw(InF), Roll(InF) {}

		/** The rotator of a quaternion. */
		explicit TRotator(const TQuat<T>& Q);

		constexpr TRotator operator+(const TRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
		constexpr TRotator operator-(const TRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
		template <typename S> constexpr TRotator operator*(S Scale) const
		{
			return {Pitch * (T)Scale, Yaw * (T)Scale, Roll * (T)Scale};
		}
		TRotator& operator+=(const TRotator& R) { return *this = *this + R; }
		TRotator& operator-=(const TRotator& R) { return *this = *this - R; }
		constexpr bool operator==(const TRotator& R) const
		{
			return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll;
		}
		constexpr bool operator!=(const TRotator& R) const { return !(*this == R); }

		/** An angle wrapped to [0, 360). */
		static T ClampAxis(T Angle)
		{
			Angle = std::fmod(Angle, (T)360);
			if (Angle < (T)0)
			{
				Angle += (T)360;
			}
			return Angle;
		}

		/** An angle wrapped to (-180, 180]. */
		static T NormalizeAxis(T Angle)
		{
			Angle = ClampAxis(Angle);
			if (Angle > (T)180)
			{
				Angle -= (T)360;
			}
			return Angle;
		}

		/** A copy with every angle in (-180, 180]. */
		TRotator GetNormalized() const { return {NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)}; }

		/** Wraps every angle to (-180, 180]. */
		void Normalize() { *this = GetNormalized(); }

		/** A copy with every angle in [0, 360). */
		TRotator Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }

		bool IsZero() const { return ClampAxis(Pitch) == 0 && ClampAxis(Yaw) == 0 && ClampAxis(Roll) == 0; }
		bool IsNearlyZero(T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
			       FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
		}

		/** Equal angles once both are wrapped, within Tolerance degrees. */
		bool Equals(const TRotator& R, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
			       FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
			       FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
		}

		/** The unit direction that the forward axis points along (roll has no effect). */
		TVector<T> Vector() const
		{
			const T P = FMath::DegreesToRadians(Pitch);
			const T Y = FMath::DegreesToRadians(Yaw);
			const T CP = std::cos(P), SP = std::sin(P), CY = std::cos(Y), SY = std::sin(Y);
			return {CP * CY, CP * SY, SP};
		}

		/** The same rotation as a quaternion. */
		TQuat<T> Quaternion() const;

		/** Roll, pitch and yaw as X, Y and Z of a vector. */
		TVector<T> Euler() const { return {Roll, Pitch, Yaw}; }

		/** A rotator from roll, pitch and yaw in X, Y and Z. */
		static TRotator MakeFromEuler(const TVector<T>& E) { return {E.Y, E.Z, E.X}; }

		/** Rotates V by this rotation. */
		TVector<T> RotateVector(const TVector<T>& V) const;

		/** Rotates V by the inverse of this rotation. */
		TVector<T> UnrotateVector(const TVector<T>& V) const;

		/** The inverse rotation. */
		TRotator GetInverse() const;
	};

	template <typename T> const TRotator<T> TRotator<T>::ZeroRotator(0, 0, 0);
} // namespace UE::Math
