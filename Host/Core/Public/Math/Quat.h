#pragma once

#include "Math/Vector.h"

namespace UE::Math
{
	/** A unit quaternion rotation (X, Y, Z imaginary, W real). */
	template <typename T> struct TQuat
	{
		T X = 0;
		T Y = 0;
		T Z = 0;
		T W = 1;

		static const TQuat Identity;

		constexpr TQuat() = default;
		constexpr TQuat(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}

		/** A rotation of AngleRad radians about a unit Axis. */
		TQuat(const TVector<T>& Axis, T AngleRad)
		{
			const T S = std::sin(AngleRad * (T)0.5);
			X = Axis.X * S;
			Y = Axis.Y * S;
			Z = Axis.Z * S;
			W = std::cos(AngleRad * (T)0.5);
		}

		/** The quaternion of a rotator. */
		explicit TQuat(const TRotator<T>& R)
		{
			// Yaw about Z, then pitch about Y, then roll about X; the engine's pitch is positive upwards,
			// which flips the usual sign of the Y term.
			const T HalfToRad = (T)(UE_DOUBLE_PI / 360.0);
			const T SP = std::sin(R.Pitch * HalfToRad), CP = std::cos(R.Pitch * HalfToRad);
			const T SY = std::sin(R.Yaw * HalfToRad), CY = std::cos(R.Yaw * HalfToRad);
			const T SR = std::sin(R.Roll * HalfToRad), CR = std::cos(R.Roll * HalfToRad);
			X = CR * SP * SY - SR * CP * CY;
			Y = -CR * SP * CY - SR * CP * SY;
			Z = CR * CP * SY - SR * SP * CY;
			W = CR * CP * CY + SR * SP * SY;
		}

		/** Composition: (A * B) applies B first, then A. */
		TQuat operator*(const TQuat& Q) const
		{
			return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			        W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
		}
		TQuat& operator*=(const TQuat& Q) { return *this = *this * Q; }

		/** Rotates a vector. */
		TVector<T> operator*(const TVector<T>& V) const { return RotateVector(V); }

		bool operator==(const TQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
		bool operator!=(const TQuat& Q) const { return !(*this == Q); }

		/** Same rotation within Tolerance (q and -q are the same rotation). */
		bool Equals(const TQuat& Q, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			const bool Same = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
			                  FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
			const bool Negated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
			                     FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
			return Same || Negated;
		}
		bool IsIdentity(T Tolerance = (T)UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

		T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
		T Size() const { return std::sqrt(SizeSquared()); }
		bool IsNormalized() const { return FMath::Abs((T)1 - SizeSquared()) < (T)0.01; }

		/** Scales to unit length; a degenerate quaternion becomes the identity. */
		void Normalize(T Tolerance = (T)UE_SMALL_NUMBER)
		{
			const T SquareSum = SizeSquared();
			if (SquareSum >= Tolerance)
			{
				const T Scale = (T)1 / std::sqrt(SquareSum);
				X *= Scale;
				Y *= Scale;
				Z *= Scale;
				W *= Scale;
			}
			else
			{
				*this = Identity;
			}
		}
		TQuat GetNormalized(T Tolerance = (T)UE_SMALL_NUMBER) const
		{
			TQuat Q(*this);
			Q.Normalize(Tolerance);
			return Q;
		}

		/** The inverse of a unit quaternion. */
		TQuat Inverse() const { return {-X, -Y, -Z, W}; }

		/** Rotates V by this rotation. */
		TVector<T> RotateVector(const TVector<T>& V) const
		{
			// v' = v + 2w(q x v) + 2 q x (q x v)
			const TVector<T> Q(X, Y, Z);
			const TVector<T> TT = (Q ^ V) * (T)2;
			return V + TT * W + (Q ^ TT);
		}

		/** Rotates V by the inverse of this rotation. */
		TVector<T> UnrotateVector(const TVector<T>& V) const { return Inverse().RotateVector(V); }

		TVector<T> GetAxisX() const { return RotateVector(TVector<T>(1, 0, 0)); }
		TVector<T> GetAxisY() const { return RotateVector(TVector<T>(0, 1, 0)); }
		TVector<T> GetAxisZ() const { return RotateVector(TVector<T>(0, 0, 1)); }
		TVector<T> GetForwardVector() const { return GetAxisX(); }
		TVector<T> GetRightVector() const { return GetAxisY(); }
		TVector<T> GetUpVector() const { return GetAxisZ(); }
		TVector<T> Vector() const { return GetAxisX(); }

		/** The rotation angle in radians. */
		T GetAngle() const { return (T)2 * std::acos(FMath::Clamp(W, (T)-1, (T)1)); }

		/** The rotation axis and angle in radians (the X axis for no rotation). */
		void ToAxisAndAngle(TVector<T>& Axis, T& Angle) const
		{
			Angle = GetAngle();
			const T S = std::sqrt(FMath::Max((T)1 - W * W, (T)0));
			Axis = S >= (T)0.0001 ? TVector<T>(X / S, Y / S, Z / S) : TVector<T>(1, 0, 0);
		}

		/** The same rotation as a rotator. */
		TRotator<T> Rotator() const
		{
			const T SingularityTest = Z * X - W * Y;
			const T YawY = (T)2 * (W * Z + X * Y);
			const T YawX = (T)1 - (T)2 * (Y * Y + Z * Z);
			const T Threshold = (T)0.4999995;
			const T RadToDeg = (T)(180.0 / UE_DOUBLE_PI);
			TRotator<T> R;
			R.Yaw = std::atan2(YawY, YawX) * RadToDeg;
			if (SingularityTest < -Threshold)
			{
				R.Pitch = (T)-90;
				R.Roll = TRotator<T>::NormalizeAxis(-R.Yaw - (T)2 * std::atan2(X, W) * RadToDeg);
			}
			else if (SingularityTest > Threshold)
			{
				R.Pitch = (T)90;
				R.Roll = TRotator<T>::NormalizeAxis(R.Yaw - (T)2 * std::atan2(X, W) * RadToDeg);
			}
			else
			{
				R.Pitch = std::asin((T)2 * SingularityTest) * RadToDeg;
				R.Roll = std::atan2((T)-2 * (W * X + Y * Z), (T)1 - (T)2 * (X * X + Y * Y)) * RadToDeg;
			}
			return R;
		}

		/** Roll, pitch and yaw in degrees as X, Y and Z. */
		TVector<T> Euler() const { return Rotator().Euler(); }

		/** The quaternion of roll, pitch and yaw in X, Y and Z. */
		static TQuat MakeFromEuler(const TVector<T>& E) { return TQuat(TRotator<T>::MakeFromEuler(E)); }

		/** The shortest-arc rotation that turns unit vector A onto unit vector B. */
		static TQuat FindBetweenNormals(const TVector<T>& A, const TVector<T>& B)
		{
			T RealPart = (T)1 + (A | B);
			TQuat Result;
			if (RealPart >= (T)1e-6)
			{
				const TVector<T> Axis = A ^ B;
				Result = TQuat(Axis.X, Axis.Y, Axis.Z, RealPart);
			}
			else
			{
				// Opposite vectors: turn half a circle about any axis perpendicular to A.
				RealPart = 0;
				Result = FMath::Abs(A.X) > FMath::Abs(A.Z) ? TQuat(-A.Y, A.X, (T)0, RealPart)
				                                           : TQuat((T)0, -A.Z, A.Y, RealPart);
			}
			Result.Normalize();
			return Result;
		}

		/** The shortest-arc rotation between two vectors of any length. */
		static TQuat FindBetweenVectors(const TVector<T>& A, const TVector<T>& B)
		{
			return FindBetweenNormals(A.GetSafeNormal(), B.GetSafeNormal());
		}
		static TQuat FindBetween(const TVector<T>& A, const TVector<T>& B) { return FindBetweenVectors(A, B); }

		/** Spherical interpolation along the shorter arc, normalised. */
		static TQuat Slerp(const TQuat& A, const TQuat& B, T Alpha)
		{
			T Cos = A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
			const T Sign = Cos < 0 ? (T)-1 : (T)1;
			Cos *= Sign;
			T ScaleA = (T)1 - Alpha;
			T ScaleB = Alpha * Sign;
			if (Cos < (T)0.9999)
			{
				const T Omega = std::acos(Cos);
				const T InvSin = (T)1 / std::sin(Omega);
				ScaleA = std::sin(((T)1 - Alpha) * Omega) * InvSin;
				ScaleB = std::sin(Alpha * Omega) * InvSin * Sign;
			}
			TQuat R(ScaleA * A.X + ScaleB * B.X, ScaleA * A.Y + ScaleB * B.Y, ScaleA * A.Z + ScaleB * B.Z,
			        ScaleA * A.W + ScaleB * B.W);
			R.Normalize();
			return R;
		}
	};

	template <typename T> const TQuat<T> TQuat<T>::Identity(0, 0, 0, 1);

	template <typename T> TRotator<T>::TRotator(const TQuat<T>& Q)
	{
		*this = Q.Rotator();
	}

	template <typename T> TQuat<T> TRotator<T>::Quaternion() const
	{
		return TQuat<T>(*this);
	}

	template <typename T> TVector<T> TRotator<T>::RotateVector(const TVector<T>& V) const
	{
		return Quaternion().RotateVector(V);
	}

	template <typename T> TVector<T> TRotator<T>::UnrotateVector(const TVector<T>& V) const
	{
		return Quaternion().UnrotateVector(V);
	}

	template <typename T> TRotator<T> TRotator<T>::GetInverse() const
	{
		return Quaternion().Inverse().Rotator();
	}
} // namespace UE::Math
