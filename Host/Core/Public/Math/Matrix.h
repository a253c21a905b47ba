#pragma once

#include "Math/Vector.h"
#include "Math/Vector4.h"

/**
 * A 4x4 double matrix acting on row vectors: rows 0..2 are the (scaled) X, Y and Z axes, row 3 the origin.
 */
struct CORE_API FMatrix
{
	double M[4][4];

	static const FMatrix Identity;

	/** Uninitialised, like the engine's. */
	FMatrix() = default;

	/** A matrix from its axes and origin (as rows). */
	FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW);

	/** The product: applies this matrix first, then Other. */
	FMatrix operator*(const FMatrix& Other) const;

	bool operator==(const FMatrix& Other) const;
	bool Equals(const FMatrix& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;

	/** A point transformed (rotation, scale and translation). */
	FVector TransformPosition(const FVector& V) const;

	/** A direction transformed (no translation). */
	FVector TransformVector(const FVector& V) const;

	/** The homogeneous product of a 4-D row vector. */
	FVector4 TransformFVector4(const FVector4& V) const;

	/** The axis row, scale included. */
	FVector GetScaledAxis(EAxis::Type Axis) const;

	/** The axis row, unit length. */
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }

	/** The translation row. */
	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }

	/** Replaces the translation row. */
	void SetOrigin(const FVector& Origin);

	FMatrix GetTransposed() const;

	/** The general inverse; a singular matrix gives the identity. */
	FMatrix Inverse() const;

	double Determinant() const;

	/** The rotation of the axes as a rotator (scale ignored). */
	FRotator Rotator() const;

	/** The rotation of the axes as a quaternion (scale ignored). */
	FQuat ToQuat() const;
};

/** A pure rotation matrix, plus the builders that aim one or two axes. */
struct CORE_API FRotationMatrix : public FMatrix
{
	explicit FRotationMatrix(const FRotator& Rot);

	/** A rotation whose X axis is the given direction. */
	static FMatrix MakeFromX(const FVector& XAxis);

	/** A rotation whose Z axis is the given direction. */
	static FMatrix MakeFromZ(const FVector& ZAxis);

	/** A rotation with Z kept as given and X made perpendicular to it. */
	static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);

	/** A rotation with X kept as given and Z made perpendicular to it. */
	static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
};

/** A rotation matrix from a quaternion. */
struct CORE_API FQuatRotationMatrix : public FMatrix
{
	explicit FQuatRotationMatrix(const FQuat& Q);
};
