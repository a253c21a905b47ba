#include "Engine/StaticMesh.h"

#include "Host/HostSceneRevision.h"

#include "Materials/MaterialInterface.h"
#include "PhysicsEngine/BodySetup.h"

UStaticMesh::~UStaticMesh() = default;

void UStaticMesh::CreateBodySetup()
{
	if (!BodySetup)
	{
		BodySetup = NewObject<UBodySetup>(this, FName(TEXT("BodySetup")));
	}
}

FBox UStaticMesh::GetBoundingBox() const
{
	if (Shape == EHostMeshShape::None)
	{
		return Geometry.GetBoundingBox();
	}
	const FVector Half = ShapeSize * 0.5;
	return FBox(-Half, Half);
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return Materials.IsValidIndex(MaterialIndex) ? Materials[MaterialIndex].Get() : nullptr;
}

void UStaticMesh::SetMaterial(int32 MaterialIndex, UMaterialInterface* NewMaterial)
{
	if (MaterialIndex < 0)
	{
		return;
	}
	if (Materials.Num() <= MaterialIndex)
	{
		Materials.SetNum(MaterialIndex + 1);
	}
	Materials[MaterialIndex] = NewMaterial;
	FHostSceneRevision::Bump();
}

void UStaticMesh::SetHostShape(EHostMeshShape InShape, const FVector& InSize)
{
	Shape = InShape;
	ShapeSize = InShape == EHostMeshShape::None ? FVector::ZeroVector : InSize;
	Geometry = FHostMeshBuilder::MakeShape(Shape, ShapeSize);
	++GeometryRevision;
	FHostSceneRevision::Bump();
}

void UStaticMesh::SetHostGeometry(FHostMeshGeometry InGeometry)
{
	Shape = EHostMeshShape::None;
	ShapeSize = FVector::ZeroVector;
	Geometry = MoveTemp(InGeometry);
	++GeometryRevision;
	FHostSceneRevision::Bump();
}
