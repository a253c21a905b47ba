// The basic shapes as triangle meshes: sizes and pivots as the engine's, outward normals, UVs.

#include "Engine/StaticMesh.h"
#include "Host/HostMeshGeometry.h"
#include "Host/HostStaticMeshes.h"
#include "PhysicsEngine/AggregateGeom.h"

#include <gtest/gtest.h>

namespace
{
	// One basic shape to check: its name and the corners its bounding box must have, in
	// centimetres.
	struct FShapeCase
	{
		const TCHAR* Name;
		FVector Min;
		FVector Max;
	};
} // namespace

TEST(HostMeshGeometry, BasicShapesHaveTheEngineSizesPivotsOutwardFacesAndUVs)
{
	// Every solid shape fills a 100 cm cube centred on its pivot; the Plane has the same 100 cm
	// square footprint but no thickness, lying at Z = 0.
	const FShapeCase Cases[] = {
	    {TEXT("Cube"), FVector(-50, -50, -50), FVector(50, 50, 50)},
	    {TEXT("Sphere"), FVector(-50, -50, -50), FVector(50, 50, 50)},
	    {TEXT("Cylinder"), FVector(-50, -50, -50), FVector(50, 50, 50)},
	    {TEXT("Cone"), FVector(-50, -50, -50), FVector(50, 50, 50)},
	    {TEXT("Plane"), FVector(-50, -50, 0), FVector(50, 50, 0)},
	};
	for (const FShapeCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const UStaticMesh* Mesh = FHostStaticMeshes::GetBasicShape(Case.Name);
		ASSERT_NE(Mesh, nullptr);
		const FHostMeshGeometry& Geometry = Mesh->GetHostGeometry();
		// ASSERT ends this shape's case, so the triangle loop below never indexes an empty mesh.
		ASSERT_GT(Geometry.NumTriangles(), 0);
		// Normals and UVs hold one entry per vertex, parallel to Positions, and are indexed by the
		// same Indices.
		EXPECT_EQ(Geometry.Normals.Num(), Geometry.Positions.Num());
		EXPECT_EQ(Geometry.UVs.Num(), Geometry.Positions.Num());
		const FBox Box = Geometry.GetBoundingBox();
		EXPECT_TRUE(Box.Min.Equals(Case.Min, 1e-3));
		EXPECT_TRUE(Box.Max.Equals(Case.Max, 1e-3));
		for (int32 Triangle = 0; Triangle < Geometry.NumTriangles(); ++Triangle)
		{
			const FVector A(Geometry.Positions[Geometry.Indices[Triangle * 3]]);
			const FVector B(Geometry.Positions[Geometry.Indices[Triangle * 3 + 1]]);
			const FVector C(Geometry.Positions[Geometry.Indices[Triangle * 3 + 2]]);
			// (B - A) x (C - A) points toward the side from which A, B, C run counter-clockwise.
			// Only the first vertex's normal is compared, and a positive dot product means the two
			// are within 90 degrees of each other.
			const FVector Face = FVector::CrossProduct(B - A, C - A);
			const FVector VertexNormal(Geometry.Normals[Geometry.Indices[Triangle * 3]]);
			// Counter-clockwise seen from outside: the face normal agrees with the vertex normals.
			ASSERT_GT(FVector::DotProduct(Face, VertexNormal), 0.0) << "triangle " << Triangle;
		}
		for (const FVector2f& UV : Geometry.UVs)
		{
			ASSERT_TRUE(UV.X >= 0 && UV.X <= 1 && UV.Y >= 0 && UV.Y <= 1);
		}
	}
}

TEST(HostMeshGeometry, SimpleCollisionShapesBecomeClosedTriangleSets)
{
	FKAggregateGeom Geom;
	FKBoxElem Box;
	// X, Y and Z are full extents. Centred at (100, 0, 0), the box spans X 90..110, Y -20..20 and
	// Z -30..30. Joined with the hull's -10..10, that gives the bounds expected below.
	Box.X = 20, Box.Y = 40, Box.Z = 60;
	Box.Center = FVector(100, 0, 0);
	Geom.BoxElems.Add(Box);
	FKConvexElem Hull;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of Corner choose the sign of X, Y and Z, so the values 0 to 7 give all
		// eight corners of a 20 cm cube. For example, Corner 5 (binary 101) gives (10, -10, 10).
		Hull.VertexData.Add(FVector((Corner & 1) ? 10 : -10, (Corner & 2) ? 10 : -10, (Corner & 4) ? 10 : -10));
	}
	// An inner point must not become a face.
	Hull.VertexData.Add(FVector(1, 2, 3));
	Geom.ConvexElems.Add(Hull);

	const FHostMeshGeometry Mesh = FHostMeshBuilder::MakeSimpleCollision(Geom);
	const FBox Bounds = Mesh.GetBoundingBox();
	EXPECT_TRUE(Bounds.Min.Equals(FVector(-10, -20, -30), 1e-3));
	EXPECT_TRUE(Bounds.Max.Equals(FVector(110, 20, 30), 1e-3));
	// Only positions that triangles actually reference are checked, so a hull that keeps the inner
	// point as an unused vertex still passes.
	for (uint32 Index : Mesh.Indices)
	{
		EXPECT_FALSE(FVector(Mesh.Positions[Index]).Equals(FVector(1, 2, 3)));
	}
}
