#pragma once

// UMeshComponent: a primitive component drawn with materials, one per slot.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** A component drawn from a mesh, with per-slot material overrides. */
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	HOST_DECLARE_CLASS(UMeshComponent, UPrimitiveComponent)

public:
	UMeshComponent() = default;
	explicit UMeshComponent(const FObjectInitializer& ObjectInitializer) : UMeshComponent() {}
	~UMeshComponent() override;

	/** The materials that replace the mesh's own, per slot (null keeps the mesh's). */
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	/** Sets the material of a slot. */
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	int32 GetNumMaterials() const override { return OverrideMaterials.Num(); }
};
