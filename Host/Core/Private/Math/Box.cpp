#include "Math/Box.h"

#include "Math/Transform.h"

FBox::FBox(const FVector* Points, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		*this += Points[Index];
	}
}

FBox& FBox::operator+=(const FVector& Point)
{
	if (IsValid)
	{
		Min = Min.ComponentMin(Point);
		Max = Max.ComponentMax(Point);
	}
	else
	{
		Min = Max = Point;
		IsValid = 1;
	}
	return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
	if (!Other.IsValid)
	{
		return *this;
	}
	if (IsValid)
	{
		Min = Min.ComponentMin(Other.Min);
		Max = Max.ComponentMax(Other.Max);
	}
	else
	{
		*this = Other;
	}
	return *this;
}

bool FBox::Intersect(const FBox& Other) const
{
	return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y ||
	         Min.Z > Other.Max.Z || Other.Min.Z > Max.Z);
}

FBox FBox::TransformBy(const FTransform& M) const
{
	if (!IsValid)
	{
		return FBox();
	}
	FBox Result;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		const FVector P((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
		Result += M.TransformPosition(P);
	}
	return Result;
}

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
	Box.GetCenterAndExtents(Origin, BoxExtent);
	SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& M) const
{
	const FBox Box = GetBox().TransformBy(M);
	FBoxSphereBounds Result(Box);
	const FVector Scale = M.GetScale3D().GetAbs();
	Result.SphereRadius = FMath::Min(Result.SphereRadius, SphereRadius * Scale.GetMax());
	return Result;
}
