#pragma once

// UActorComponent: a piece of an actor (a camera, a mesh, a visualizer). An actor's components are
// the component objects created inside it (default subobjects or added later).

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class AActor;

/** The base of every component an actor owns. */
// The header tool reads this markup: object references to components are instanced subobjects.
UCLASS(DefaultToInstanced, Abstract, Config = Engine)
class ENGINE_API UActorComponent : public UObject
{
	HOST_DECLARE_CLASS(UActorComponent, UObject)

public:
	UActorComponent() = default;
	explicit UActorComponent(const FObjectInitializer& ObjectInitializer) : UActorComponent() {}
	~UActorComponent() override;

	/** The component's tick settings. */
	FActorComponentTickFunction PrimaryComponentTick;

	/** Tags of this component. */
	TArray<FName> ComponentTags;

	/** The actor the component belongs to: the first actor in its outer chain. */
	AActor* GetOwner() const;
	UWorld* GetWorld() const override;

	/** Marks the component as existing only in the editor. */
	bool bIsEditorOnly = false;
	bool IsEditorOnly() const override { return bIsEditorOnly; }

	/** Whether the component is registered with its world (its actor is in a level). */
	bool IsRegistered() const { return bRegistered; }
	/** Registers the component (for components created after their actor was spawned). */
	void RegisterComponent();
	void UnregisterComponent();
	/** Destroys the component: unregisters it and marks it as garbage. */
	virtual void DestroyComponent(bool bPromoteChildren = false);
	/** Undo and redo unregister a component that became garbage and register one that came back. */
	void PostEditUndo() override;

	/** Called once the component is registered. */
	virtual void OnRegister() {}
	virtual void OnUnregister() {}

	/** Ticks the component (only when its tick function is enabled). */
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}
	/** Whether the component also ticks when only the editor's viewports tick. */
	bool bTickInEditor = false;
	/** Enables or disables ticking (only for components that can ever tick). */
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

	/** Asks for the render state to be made again (the scene proxy is re-created on the next draw). */
	void MarkRenderStateDirty();
	/** Whether the render state was marked dirty since the renderer last made it. */
	bool IsRenderStateDirty() const { return bRenderStateDirty; }
	/** Clears the dirty mark after the renderer made the render state again. */
	void ClearRenderStateDirty() { bRenderStateDirty = false; }

	/** Rebuilds the component's physics state (its bodies) from its settings. */
	virtual void RecreatePhysicsState();
	/** How many times the physics state was rebuilt. */
	int32 GetPhysicsStateRecreateCount() const { return PhysicsStateRecreateCount; }

private:
	bool bRegistered = false;
	bool bRenderStateDirty = false;
	int32 PhysicsStateRecreateCount = 0;
};
