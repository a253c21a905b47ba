#include "Math/Transform.h"

const FTransform FTransform::Identity;

FTransform FTransform::operator*(const FTransform& Other) const
{
	// Exact for uniform or axis-aligned scale, the cases a level uses.
	FTransform Result;
	Result.Rotation = Other.Rotation * Rotation;
	Result.Scale3D = Scale3D * Other.Scale3D;
	Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
	return Result;
}

namespace
{
	FVector SafeReciprocal(const FVector& S)
	{
		auto Inv = [](double V) { return FMath::Abs(V) <= UE_SMALL_NUMBER ? 0.0 : 1.0 / V; };
		return FVector(Inv(S.X), Inv(S.Y), Inv(S.Z));
	}
} // namespace

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
	return Rotation.UnrotateVector(V - Translation) * SafeReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
	return Rotation.UnrotateVector(V) * SafeReciprocal(Scale3D);
}

FTransform FTransform::Inverse() const
{
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale = SafeReciprocal(Scale3D);
	const FVector InvTranslation = InvRotation.RotateVector(InvScale * -Translation);
	return FTransform(InvRotation, InvTranslation, InvScale);
}

FMatrix FTransform::ToMatrixWithScale() const
{
	return FMatrix(Rotation.GetAxisX() * Scale3D.X, Rotation.GetAxisY() * Scale3D.Y, Rotation.GetAxisZ() * Scale3D.Z,
	               Translation);
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FMatrix(Rotation.GetAxisX(), Rotation.GetAxisY(), Rotation.GetAxisZ(), Translation);
}

FVector FTransform::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return Rotation.GetAxisX() * Scale3D.X;
	case EAxis::Y:
		return Rotation.GetAxisY() * Scale3D.Y;
	case EAxis::Z:
		return Rotation.GetAxisZ() * Scale3D.Z;
	default:
		return FVector::ZeroVector;
	}
}

FVector FTransform::GetUnitAxis(EAxis::Type Axis) const
{
	return GetScaledAxis(Axis).GetSafeNormal();
}
