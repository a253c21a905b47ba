#pragma once

#include "Math/Vector.h"

struct FTransform;

/** An axis-aligned box; IsValid is false until a point is added. */
struct CORE_API FBox
{
	FVector Min = FVector::ZeroVector;
	FVector Max = FVector::ZeroVector;
	uint8 IsValid = 0;

	FBox() = default;
	explicit FBox(EForceInit) {}
	FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

	/** The smallest box holding every point. */
	FBox(const FVector* Points, int32 Count);

	/** Grows the box to hold a point. */
	FBox& operator+=(const FVector& Point);

	/** Grows the box to hold another box. */
	FBox& operator+=(const FBox& Other);

	FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }

	FVector GetCenter() const { return (Min + Max) * 0.5; }
	FVector GetExtent() const { return (Max - Min) * 0.5; }
	FVector GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		Extents = GetExtent();
		Center = Min + Extents;
	}

	/** A copy grown by W on every side. */
	FBox ExpandBy(double W) const { return FBox(Min - FVector(W), Max + FVector(W)); }

	/** A copy grown by V on every side. */
	FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }

	/** Whether the point lies strictly inside. */
	bool IsInside(const FVector& P) const
	{
		return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
	}

	/** Whether the point lies inside or on the surface. */
	bool IsInsideOrOn(const FVector& P) const
	{
		return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
	}

	/** Whether two boxes overlap. */
	bool Intersect(const FBox& Other) const;

	/** The box around this one's eight corners after a transform. */
	FBox TransformBy(const FTransform& M) const;

	/** A box from its centre and half size. */
	static FBox BuildAABB(const FVector& Origin, const FVector& Extent)
	{
		return FBox(Origin - Extent, Origin + Extent);
	}
};

/** A box and a sphere with the same origin, as components report their bounds. */
struct CORE_API FBoxSphereBounds
{
	FVector Origin = FVector::ZeroVector;
	FVector BoxExtent = FVector::ZeroVector;
	double SphereRadius = 0;

	FBoxSphereBounds() = default;
	FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, double InSphereRadius)
	    : Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}

	/** Bounds around a box: the sphere reaches its corners. */
	explicit FBoxSphereBounds(const FBox& Box);

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }

	/** The bounds after a transform. */
	FBoxSphereBounds TransformBy(const FTransform& M) const;
};
