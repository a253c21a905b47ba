#pragma once

// UInstancedStaticMeshComponent: one static mesh drawn at many transforms; traces name the
// instance they hit by its index (the hit's Item).

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"

/** One instance: its transform relative to the component. */
struct ENGINE_API FInstancedStaticMeshInstanceData
{
	FMatrix Transform = FMatrix::Identity;
};

/** A static mesh placed many times. */
class ENGINE_API UInstancedStaticMeshComponent : public UStaticMeshComponent
{
	HOST_DECLARE_CLASS(UInstancedStaticMeshComponent, UStaticMeshComponent)

public:
	UInstancedStaticMeshComponent() = default;
	explicit UInstancedStaticMeshComponent(const FObjectInitializer& ObjectInitializer)
	    : UInstancedStaticMeshComponent()
	{
	}
	~UInstancedStaticMeshComponent() override;

	/** The instances, in index order. */
	TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;

	/** Adds an instance (relative to the component, or in world space); returns its index. */
	int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
	/** Moves an instance; false for a bad index. */
	bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewInstanceTransform, bool bWorldSpace = false,
	                             bool bMarkRenderStateDirty = false, bool bTeleport = false);
	/** Removes an instance; the later ones move down by one. False for a bad index. */
	bool RemoveInstance(int32 InstanceIndex);
	void ClearInstances();
	int32 GetInstanceCount() const { return PerInstanceSMData.Num(); }
	/** An instance's transform (relative, or in world space); false for a bad index. */
	bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;

	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	FMatrix ToRelativeMatrix(const FTransform& Transform, bool bWorldSpace) const;
};
