#include "Engine/StaticMesh.h"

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
}

void UStaticMesh::SetHostShape(EHostMeshShape InShape, const FVector& InSize)
{
	Shape = InShape;
	ShapeSize = InShape == EHostMeshShape::None ? FVector::ZeroVector : InSize;
}
