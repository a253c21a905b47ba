#include "Host/HostMeshGeometry.h"

#include "Engine/StaticMesh.h"
#include "PhysicsEngine/AggregateGeom.h"

namespace
{
	constexpr int32 RoundSegments = 32;
	constexpr int32 SphereRings = 16;

	FVector3f ToFloat(const FVector& V)
	{
		return FVector3f(float(V.X), float(V.Y), float(V.Z));
	}

	/** Adds vertices and triangles; triangles are turned to face away from the given outward hint. */
	struct FMeshWriter
	{
		FHostMeshGeometry& Mesh;

		uint32 Vertex(const FVector& Position, const FVector& Normal, const FVector2f& UV)
		{
			Mesh.Positions.Add(ToFloat(Position));
			Mesh.Normals.Add(ToFloat(Normal.GetSafeNormal()));
			Mesh.UVs.Add(UV);
			return uint32(Mesh.Positions.Num() - 1);
		}

		/** One triangle, wound so that its face normal points along Outward. */
		void Triangle(uint32 A, uint32 B, uint32 C, const FVector& Outward)
		{
			const FVector PA(Mesh.Positions[A]), PB(Mesh.Positions[B]), PC(Mesh.Positions[C]);
			const FVector Face = FVector::CrossProduct(PB - PA, PC - PA);
			if (Face.SizeSquared() <= 0.0)
			{
				return;
			}
			if (FVector::DotProduct(Face, Outward) < 0.0)
			{
				Swap(B, C);
			}
			Mesh.Indices.Add(A);
			Mesh.Indices.Add(B);
			Mesh.Indices.Add(C);
		}

		/** A quad A B C D (in order around it) facing Outward. */
		void Quad(uint32 A, uint32 B, uint32 C, uint32 D, const FVector& Outward)
		{
			Triangle(A, B, C, Outward);
			Triangle(A, C, D, Outward);
		}
	};

	void AddBox(FHostMeshGeometry& Mesh, const FVector& Half)
	{
		FMeshWriter Writer{Mesh};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (int32 Sign = -1; Sign <= 1; Sign += 2)
			{
				FVector Normal = FVector::ZeroVector;
				Normal[Axis] = Sign;
				const int32 U = (Axis + 1) % 3;
				const int32 V = (Axis + 2) % 3;
				uint32 Corners[4];
				const float Us[4] = {0, 1, 1, 0};
				const float Vs[4] = {0, 0, 1, 1};
				for (int32 Corner = 0; Corner < 4; ++Corner)
				{
					FVector P = FVector::ZeroVector;
					P[Axis] = Sign * Half[Axis];
					P[U] = (Us[Corner] * 2 - 1) * Half[U];
					P[V] = (Vs[Corner] * 2 - 1) * Half[V];
					Corners[Corner] = Writer.Vertex(P, Normal, FVector2f(Us[Corner], 1.0f - Vs[Corner]));
				}
				Writer.Quad(Corners[0], Corners[1], Corners[2], Corners[3], Normal);
			}
		}
	}

	void AddSphere(FHostMeshGeometry& Mesh, const FVector& Center, const FVector& Radii)
	{
		FMeshWriter Writer{Mesh};
		const uint32 First = uint32(Mesh.Positions.Num());
		for (int32 Ring = 0; Ring <= SphereRings; ++Ring)
		{
			const double Phi = UE_PI * Ring / SphereRings;
			for (int32 Segment = 0; Segment <= RoundSegments; ++Segment)
			{
				const double Theta = 2.0 * UE_PI * Segment / RoundSegments;
				const FVector Unit(FMath::Sin(Phi) * FMath::Cos(Theta), FMath::Sin(Phi) * FMath::Sin(Theta),
				                   FMath::Cos(Phi));
				const FVector P = Center + Unit * Radii;
				Writer.Vertex(P, Unit / Radii, FVector2f(float(Segment) / RoundSegments, float(Ring) / SphereRings));
			}
		}
		const uint32 Row = RoundSegments + 1;
		for (int32 Ring = 0; Ring < SphereRings; ++Ring)
		{
			for (int32 Segment = 0; Segment < RoundSegments; ++Segment)
			{
				const uint32 A = First + Ring * Row + Segment;
				const uint32 B = A + 1, C = A + Row + 1, D = A + Row;
				const FVector Outward = FVector(Mesh.Positions[A] + Mesh.Positions[C]) * 0.5 - Center;
				Writer.Quad(A, B, C, D, Outward);
			}
		}
	}

	/** A capped round solid along Z: radius RadiusBottom at -HalfHeight, RadiusTop at +HalfHeight. */
	void AddRoundSolid(FHostMeshGeometry& Mesh, double RadiusBottom, double RadiusTop, double HalfHeight)
	{
		FMeshWriter Writer{Mesh};
		const double Slope = (RadiusBottom - RadiusTop) / (2.0 * HalfHeight);
		for (int32 Segment = 0; Segment < RoundSegments; ++Segment)
		{
			const double T0 = 2.0 * UE_PI * Segment / RoundSegments;
			const double T1 = 2.0 * UE_PI * (Segment + 1) / RoundSegments;
			const FVector D0(FMath::Cos(T0), FMath::Sin(T0), 0), D1(FMath::Cos(T1), FMath::Sin(T1), 0);
			const FVector N0 = D0 + FVector(0, 0, Slope), N1 = D1 + FVector(0, 0, Slope);
			const float U0 = float(Segment) / RoundSegments, U1 = float(Segment + 1) / RoundSegments;
			const uint32 B0 = Writer.Vertex(D0 * RadiusBottom - FVector(0, 0, HalfHeight), N0, FVector2f(U0, 1));
			const uint32 B1 = Writer.Vertex(D1 * RadiusBottom - FVector(0, 0, HalfHeight), N1, FVector2f(U1, 1));
			const uint32 T0i = Writer.Vertex(D0 * RadiusTop + FVector(0, 0, HalfHeight), N0, FVector2f(U0, 0));
			const uint32 T1i = Writer.Vertex(D1 * RadiusTop + FVector(0, 0, HalfHeight), N1, FVector2f(U1, 0));
			const FVector Outward = (D0 + D1) * 0.5;
			if (RadiusTop > 0)
			{
				Writer.Quad(B0, B1, T1i, T0i, Outward);
			}
			else
			{
				Writer.Triangle(B0, B1, T0i, Outward);
			}
		}
		for (int32 Cap = 0; Cap < 2; ++Cap)
		{
			const double Radius = Cap == 0 ? RadiusBottom : RadiusTop;
			if (Radius <= 0)
			{
				continue;
			}
			const FVector Normal(0, 0, Cap == 0 ? -1 : 1);
			const FVector Centre = Normal * HalfHeight;
			const uint32 Middle = Writer.Vertex(Centre, Normal, FVector2f(0.5f, 0.5f));
			for (int32 Segment = 0; Segment < RoundSegments; ++Segment)
			{
				const double T0 = 2.0 * UE_PI * Segment / RoundSegments;
				const double T1 = 2.0 * UE_PI * (Segment + 1) / RoundSegments;
				const FVector D0(FMath::Cos(T0), FMath::Sin(T0), 0), D1(FMath::Cos(T1), FMath::Sin(T1), 0);
				const uint32 A = Writer.Vertex(Centre + D0 * Radius, Normal,
				                               FVector2f(float(0.5 + 0.5 * D0.X), float(0.5 - 0.5 * D0.Y)));
				const uint32 B = Writer.Vertex(Centre + D1 * Radius, Normal,
				                               FVector2f(float(0.5 + 0.5 * D1.X), float(0.5 - 0.5 * D1.Y)));
				Writer.Triangle(Middle, A, B, Normal);
			}
		}
	}

	void AddPlane(FHostMeshGeometry& Mesh, const FVector& Half)
	{
		FMeshWriter Writer{Mesh};
		const FVector Up(0, 0, 1);
		const uint32 A = Writer.Vertex(FVector(-Half.X, -Half.Y, 0), Up, FVector2f(0, 1));
		const uint32 B = Writer.Vertex(FVector(Half.X, -Half.Y, 0), Up, FVector2f(1, 1));
		const uint32 C = Writer.Vertex(FVector(Half.X, Half.Y, 0), Up, FVector2f(1, 0));
		const uint32 D = Writer.Vertex(FVector(-Half.X, Half.Y, 0), Up, FVector2f(0, 0));
		Writer.Quad(A, B, C, D, Up);
	}

	/** The hull of a point set: every triangle of points with all other points on its inner side. */
	void AddConvexHull(FHostMeshGeometry& Mesh, const TArray<FVector>& Points)
	{
		// Cubic in the point count per face test; collision hulls are small.
		const int32 Num = FMath::Min(Points.Num(), 128);
		FVector Centre = FVector::ZeroVector;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Centre += Points[Index];
		}
		Centre /= FMath::Max(Num, 1);
		FMeshWriter Writer{Mesh};
		for (int32 I = 0; I < Num; ++I)
		{
			for (int32 J = I + 1; J < Num; ++J)
			{
				for (int32 K = J + 1; K < Num; ++K)
				{
					FVector Normal = FVector::CrossProduct(Points[J] - Points[I], Points[K] - Points[I]);
					const double Length = Normal.Size();
					if (Length < 1e-9)
					{
						continue;
					}
					Normal /= Length;
					if (FVector::DotProduct(Normal, Points[I] - Centre) < 0)
					{
						Normal = -Normal;
					}
					bool bFace = true;
					for (int32 Other = 0; Other < Num && bFace; ++Other)
					{
						bFace = FVector::DotProduct(Points[Other] - Points[I], Normal) <= 1e-4;
					}
					if (bFace)
					{
						const uint32 A = Writer.Vertex(Points[I], Normal, FVector2f(0, 0));
						const uint32 B = Writer.Vertex(Points[J], Normal, FVector2f(1, 0));
						const uint32 C = Writer.Vertex(Points[K], Normal, FVector2f(0, 1));
						Writer.Triangle(A, B, C, Normal);
					}
				}
			}
		}
	}

	void AddCapsule(FHostMeshGeometry& Mesh, float Radius, float Length)
	{
		FHostMeshGeometry Body;
		AddRoundSolid(Body, Radius, Radius, Length * 0.5);
		Mesh.Append(Body, FTransform::Identity);
		for (int32 End = -1; End <= 1; End += 2)
		{
			FHostMeshGeometry Cap;
			AddSphere(Cap, FVector(0, 0, End * Length * 0.5), FVector(Radius));
			Mesh.Append(Cap, FTransform::Identity);
		}
	}
} // namespace

FBox FHostMeshGeometry::GetBoundingBox() const
{
	if (Positions.Num() == 0)
	{
		return FBox(FVector::ZeroVector, FVector::ZeroVector);
	}
	FVector Min(Positions[0]), Max(Positions[0]);
	for (const FVector3f& P : Positions)
	{
		Min = FVector(FMath::Min(Min.X, double(P.X)), FMath::Min(Min.Y, double(P.Y)), FMath::Min(Min.Z, double(P.Z)));
		Max = FVector(FMath::Max(Max.X, double(P.X)), FMath::Max(Max.Y, double(P.Y)), FMath::Max(Max.Z, double(P.Z)));
	}
	return FBox(Min, Max);
}

void FHostMeshGeometry::Append(const FHostMeshGeometry& Other, const FTransform& Transform)
{
	const uint32 Base = uint32(Positions.Num());
	for (int32 Index = 0; Index < Other.Positions.Num(); ++Index)
	{
		Positions.Add(ToFloat(Transform.TransformPosition(FVector(Other.Positions[Index]))));
		Normals.Add(ToFloat(Transform.TransformVectorNoScale(FVector(Other.Normals[Index]))));
		UVs.Add(Other.UVs[Index]);
	}
	for (uint32 Index : Other.Indices)
	{
		Indices.Add(Base + Index);
	}
}

FHostMeshGeometry FHostMeshBuilder::MakeShape(EHostMeshShape Shape, const FVector& Size)
{
	FHostMeshGeometry Mesh;
	const FVector Half = Size * 0.5;
	switch (Shape)
	{
	case EHostMeshShape::Cube:
		AddBox(Mesh, Half);
		break;
	case EHostMeshShape::Sphere:
		AddSphere(Mesh, FVector::ZeroVector, Half);
		break;
	case EHostMeshShape::Cylinder:
		AddRoundSolid(Mesh, Half.X, Half.X, Half.Z);
		break;
	case EHostMeshShape::Cone:
		AddRoundSolid(Mesh, Half.X, 0.0, Half.Z);
		break;
	case EHostMeshShape::Plane:
		AddPlane(Mesh, Half);
		break;
	case EHostMeshShape::None:
		break;
	}
	return Mesh;
}

FHostMeshGeometry FHostMeshBuilder::MakeSimpleCollision(const FKAggregateGeom& AggGeom)
{
	FHostMeshGeometry Mesh;
	for (const FKBoxElem& Box : AggGeom.BoxElems)
	{
		FHostMeshGeometry Part;
		AddBox(Part, FVector(Box.X, Box.Y, Box.Z) * 0.5);
		Mesh.Append(Part, FTransform(Box.Rotation, Box.Center));
	}
	for (const FKSphereElem& Sphere : AggGeom.SphereElems)
	{
		AddSphere(Mesh, Sphere.Center, FVector(Sphere.Radius));
	}
	for (const FKSphylElem& Capsule : AggGeom.SphylElems)
	{
		FHostMeshGeometry Part;
		AddCapsule(Part, Capsule.Radius, Capsule.Length);
		Mesh.Append(Part, FTransform(Capsule.Rotation, Capsule.Center));
	}
	for (const FKConvexElem& Convex : AggGeom.ConvexElems)
	{
		AddConvexHull(Mesh, Convex.VertexData);
	}
	return Mesh;
}
