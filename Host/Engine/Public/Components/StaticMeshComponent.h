#pragma once

// UStaticMeshComponent: a component that draws a static mesh and collides with its body setup.

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"

class UStaticMesh;

/** A component that places a static mesh in the world. */
class ENGINE_API UStaticMeshComponent : public UMeshComponent
{
	HOST_DECLARE_CLASS(UStaticMeshComponent, UMeshComponent)

public:
	UStaticMeshComponent() = default;
	explicit UStaticMeshComponent(const FObjectInitializer& ObjectInitializer) : UStaticMeshComponent() {}
	~UStaticMeshComponent() override;

	/** The mesh; null draws and collides with nothing. */
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }
	/** Sets the mesh; false when it was already that mesh. */
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);

	UBodySetup* GetBodySetup() override;
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	int32 GetNumMaterials() const override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	friend struct FHostEngineClassRegistration;

	TObjectPtr<UStaticMesh> StaticMesh;
};
