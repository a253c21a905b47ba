/*
 * Gives mesh components per-slot material overrides and lets a static mesh component resolve each
 * slot from its override first, then from its mesh. Changing the mesh refreshes render, physics
 * and bounds, and bounds are the mesh's own bounds moved to world space.
 */
#include "Components/StaticMeshComponent.h"

#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"

UMeshComponent::~UMeshComponent() = default;
UStaticMeshComponent::~UStaticMeshComponent() = default;

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	// Growing pads with null entries: setting slot 3 on an empty array gives four entries, and
	// slots 0 to 2 fall back to the mesh's materials.
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		OverrideMaterials.SetNum(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
	MarkRenderStateDirty();
}

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex].Get() : nullptr;
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	// The same mesh returns false and refreshes nothing.
	if (StaticMesh == NewMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	MarkRenderStateDirty();
	RecreatePhysicsState();
	UpdateBounds();
	return true;
}

UBodySetup* UStaticMeshComponent::GetBodySetup()
{
	return StaticMesh ? StaticMesh->GetBodySetup() : nullptr;
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = UMeshComponent::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	const int32 MeshSlots = StaticMesh ? StaticMesh->GetNumMaterials() : 0;
	// The larger of the mesh's slots and the override entries, so an override past the mesh's last
	// slot still counts.
	return FMath::Max(MeshSlots, OverrideMaterials.Num());
}

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (!StaticMesh)
	{
		return Super::CalcBounds(LocalToWorld);
	}
	return StaticMesh->GetBounds().TransformBy(LocalToWorld);
}
