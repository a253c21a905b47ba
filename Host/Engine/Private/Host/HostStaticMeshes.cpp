#include "Host/HostStaticMeshes.h"

#include "PhysicsEngine/BodySetup.h"
#include "UObject/Package.h"
#include "Host/HostMaterials.h"

namespace
{
	/** Simple collision like the stock shapes': primitives where one fits, a hull otherwise. */
	void AddSimpleShape(UBodySetup& BodySetup, EHostMeshShape Shape, const FVector& Size)
	{
		switch (Shape)
		{
		case EHostMeshShape::Cube:
		case EHostMeshShape::Plane:
		{
			FKBoxElem Box;
			Box.X = float(Size.X);
			Box.Y = float(Size.Y);
			Box.Z = float(Size.Z);
			BodySetup.AggGeom.BoxElems.Add(Box);
			break;
		}
		case EHostMeshShape::Sphere:
		{
			FKSphereElem Sphere;
			Sphere.Radius = float(Size.X * 0.5);
			BodySetup.AggGeom.SphereElems.Add(Sphere);
			break;
		}
		case EHostMeshShape::Cylinder:
		case EHostMeshShape::Cone:
		{
			FKConvexElem Hull;
			const FVector Half = Size * 0.5;
			for (int32 Corner = 0; Corner < 8; ++Corner)
			{
				Hull.VertexData.Add(FVector((Corner & 1) ? Half.X : -Half.X, (Corner & 2) ? Half.Y : -Half.Y,
				                            (Corner & 4) ? Half.Z : -Half.Z));
			}
			BodySetup.AggGeom.ConvexElems.Add(Hull);
			break;
		}
		case EHostMeshShape::None:
			break;
		}
	}
} // namespace

UStaticMesh* FHostStaticMeshes::MakeMesh(UObject* Outer, EHostMeshShape Shape, const FVector& Size, FName Name)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Outer, Name);
	Mesh->SetHostShape(Shape, Size);
	Mesh->CreateBodySetup();
	return Mesh;
}

void FHostStaticMeshes::EnsureBasicShapes()
{
	struct FShape
	{
		const TCHAR* Name;
		EHostMeshShape Shape;
		FVector Size;
	};
	const FShape Shapes[] = {
	    {TEXT("Cube"), EHostMeshShape::Cube, FVector(100, 100, 100)},
	    {TEXT("Sphere"), EHostMeshShape::Sphere, FVector(100, 100, 100)},
	    {TEXT("Cylinder"), EHostMeshShape::Cylinder, FVector(100, 100, 100)},
	    {TEXT("Cone"), EHostMeshShape::Cone, FVector(100, 100, 100)},
	    {TEXT("Plane"), EHostMeshShape::Plane, FVector(100, 100, 0)},
	};
	for (const FShape& Shape : Shapes)
	{
		UPackage* Package = CreatePackage(*(FString(TEXT("/Engine/BasicShapes/")) + Shape.Name));
		Package->AddToRoot();
		if (StaticFindObject(UStaticMesh::StaticClass(), Package, Shape.Name))
		{
			continue;
		}
		UStaticMesh* Mesh = MakeMesh(Package, Shape.Shape, Shape.Size, FName(Shape.Name));
		Mesh->SetFlags(RF_Public);
		Mesh->AddToRoot();
		AddSimpleShape(*Mesh->GetBodySetup(), Shape.Shape, Shape.Size);
		Mesh->GetBodySetup()->CreatePhysicsMeshes();
	}
	FHostMaterials::EnsureEngineMaterials();
}

UStaticMesh* FHostStaticMeshes::GetBasicShape(const FString& Name)
{
	EnsureBasicShapes();
	const FString Path = FString::Printf(TEXT("/Engine/BasicShapes/%s.%s"), *Name, *Name);
	return static_cast<UStaticMesh*>(StaticFindObject(UStaticMesh::StaticClass(), nullptr, *Path));
}
