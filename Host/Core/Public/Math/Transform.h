#pragma once

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

/** Scale, then rotation, then translation: an object's placement in the world. */
struct CORE_API FTransform
{
	static const FTransform Identity;

	FTransform() = default;
	explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
	    : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
	    : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	/** Applies this transform first, then Other. */
	FTransform operator*(const FTransform& Other) const;

	/** A point through scale, rotation and translation. */
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }

	/** A point through scale and rotation only. */
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }

	/** A direction through scale and rotation. */
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }

	/** A direction through rotation only. */
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }

	/** A rotation composed after this transform's rotation. */
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }

	FVector InverseTransformPosition(const FVector& V) const;
	FVector InverseTransformVector(const FVector& V) const;

	/** The inverse transform (exact for uniform scale). */
	FTransform Inverse() const;

	/** The full matrix, scale included. */
	FMatrix ToMatrixWithScale() const;

	/** The matrix without scale. */
	FMatrix ToMatrixNoScale() const;

	bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
		       Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	FVector GetLocation() const { return Translation; }
	FVector GetTranslation() const { return Translation; }
	FQuat GetRotation() const { return Rotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetLocation(const FVector& V) { Translation = V; }
	void SetTranslation(const FVector& V) { Translation = V; }
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	void SetScale3D(const FVector& S) { Scale3D = S; }
	void AddToTranslation(const FVector& Delta) { Translation += Delta; }

	/** A rotated axis, scale included. */
	FVector GetScaledAxis(EAxis::Type Axis) const;

	/** A rotated axis, unit length. */
	FVector GetUnitAxis(EAxis::Type Axis) const;

private:
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	FVector Scale3D = FVector::OneVector;
};
