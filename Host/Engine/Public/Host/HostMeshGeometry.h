#pragma once

// Triangle geometry of Host's meshes: what traces, renders and the model export all see.

#include "CoreMinimal.h"

struct FKAggregateGeom;
enum class EHostMeshShape : uint8;

/** An indexed triangle mesh in a mesh's local space (centimetres), with a normal and a UV per vertex. */
struct ENGINE_API FHostMeshGeometry
{
	TArray<FVector3f> Positions;
	TArray<FVector3f> Normals;
	TArray<FVector2f> UVs;
	/** Three vertex indices per triangle, counter-clockwise seen from outside. */
	TArray<uint32> Indices;

	int32 NumTriangles() const { return Indices.Num() / 3; }
	bool IsEmpty() const { return Indices.Num() == 0; }
	/** The box around every vertex (zero size when empty). */
	FBox GetBoundingBox() const;

	/** Appends another mesh, its vertices moved by Transform. */
	void Append(const FHostMeshGeometry& Other, const FTransform& Transform);
};

/** Builds the geometry of the engine's basic shapes and of simple collision shapes. */
struct ENGINE_API FHostMeshBuilder
{
	/**
	 * A basic shape scaled to Size (full extents): the cube a box of six faces with their own UVs,
	 * the sphere a UV sphere, the cylinder and cone along Z with capped bases, the plane one quad
	 * in XY facing +Z. All are centred on the origin (the plane lies at Z = 0).
	 */
	static FHostMeshGeometry MakeShape(EHostMeshShape Shape, const FVector& Size);

	/** Triangles for a body's simple shapes (boxes, spheres, capsules and convex hulls). */
	static FHostMeshGeometry MakeSimpleCollision(const FKAggregateGeom& AggGeom);
};
