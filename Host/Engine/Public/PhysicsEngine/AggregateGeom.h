#pragma once

// FKAggregateGeom: the simple collision shapes of a body setup, one list per kind of shape.

#include "CoreMinimal.h"

/** A sphere shape. */
struct FKSphereElem
{
	FVector Center = FVector::ZeroVector;
	float Radius = 1.0f;
};

/** A box shape (full sizes along its axes). */
struct FKBoxElem
{
	FVector Center = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float X = 1.0f;
	float Y = 1.0f;
	float Z = 1.0f;
};

/** A capsule shape (sphere-swept line). */
struct FKSphylElem
{
	FVector Center = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float Radius = 1.0f;
	float Length = 1.0f;
};

/** A convex hull. */
struct FKConvexElem
{
	TArray<FVector> VertexData;
};

/** A capsule with different radii at its ends. */
struct FKTaperedCapsuleElem
{
	FVector Center = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float Radius0 = 1.0f;
	float Radius1 = 1.0f;
	float Length = 1.0f;
};

/** A level-set shape. */
struct FKLevelSetElem
{
};

/** A level-set shape that follows a skeleton. */
struct FKSkinnedLevelSetElem
{
};

/** A learned level-set shape. */
struct FKMLLevelSetElem
{
};

/** A triangle mesh that follows a skeleton. */
struct FKSkinnedTriangleMeshElem
{
};

/** Every simple shape of a body. */
struct ENGINE_API FKAggregateGeom
{
	TArray<FKSphereElem> SphereElems;
	TArray<FKBoxElem> BoxElems;
	TArray<FKSphylElem> SphylElems;
	TArray<FKConvexElem> ConvexElems;
	TArray<FKTaperedCapsuleElem> TaperedCapsuleElems;
	TArray<FKLevelSetElem> LevelSetElems;
	TArray<FKSkinnedLevelSetElem> SkinnedLevelSetElems;
	TArray<FKMLLevelSetElem> MLLevelSetElems;
	TArray<FKSkinnedTriangleMeshElem> SkinnedTriangleMeshElems;

	/** The number of shapes of every kind together. */
	int32 GetElementCount() const
	{
		return SphereElems.Num() + BoxElems.Num() + SphylElems.Num() + ConvexElems.Num() + TaperedCapsuleElems.Num() +
		       LevelSetElems.Num() + SkinnedLevelSetElems.Num() + MLLevelSetElems.Num() +
		       SkinnedTriangleMeshElems.Num();
	}

	void EmptyElements()
	{
		SphereElems.Empty();
		BoxElems.Empty();
		SphylElems.Empty();
		ConvexElems.Empty();
		TaperedCapsuleElems.Empty();
		LevelSetElems.Empty();
		SkinnedLevelSetElems.Empty();
		MLLevelSetElems.Empty();
		SkinnedTriangleMeshElems.Empty();
	}
};
