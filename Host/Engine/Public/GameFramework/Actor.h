#pragma once

// AActor: an object placed in a level. Its components are the component objects created inside it;
// its place in the world is its root component's.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

class ULevel;
struct FHitResult;
class UActorComponent;

/** An object placed in a level. */
class ENGINE_API AActor : public UObject
{
	HOST_DECLARE_CLASS(AActor, UObject)

public:
	AActor();
	explicit AActor(const FObjectInitializer& ObjectInitializer) : AActor() {}
	~AActor() override;

	/** The actor's tick settings. */
	FActorTickFunction PrimaryActorTick;
	/** Free-form tags (model tags, marks). */
	TArray<FName> Tags;
	/** Marks the actor as existing only in the editor. */
	uint8 bIsEditorOnlyActor : 1 = false;

	bool ActorHasTag(FName Tag) const { return Tags.Contains(Tag); }
	bool IsEditorOnly() const override { return bIsEditorOnlyActor; }

	// Components.
	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);
	/** The components created inside the actor, in creation order (destroyed ones left out). */
	void GetComponents(TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors = false) const;
	template <class T> void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		TArray<UActorComponent*> All;
		GetComponents(All);
		for (UActorComponent* Component : All)
		{
			if (Component->IsA(T::StaticClass()))
			{
				OutComponents.Add(static_cast<T*>(Component));
			}
		}
	}
	/** The first component of a class; null when none. */
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T> T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	/**
	 * The box around the world bounds of the actor's registered primitive components; those without
	 * collision count only when bNonColliding. Host's actors have no child actors. Invalid when none count.
	 */
	FBox GetComponentsBoundingBox(bool bNonColliding = false, bool bIncludeFromChildActors = false) const;
	/** Registers every component (done when the actor enters a level). */
	void RegisterAllComponents();
	void UnregisterAllComponents();

	// Placement (the root component's; the origin without one).
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                      ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
	                                 FHitResult* OutSweepHitResult = nullptr,
	                                 ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	                       ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(const FVector& NewScale3D);
	void SetActorRelativeScale3D(const FVector& NewRelativeScale);

	// Attachment (of the root components).
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
	                   FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
	                       FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	/** Actors whose root is attached to this actor's components. */
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true,
	                       bool bRecursivelyIncludeAttachedActors = false) const;

	// Editor.
	/** The outliner name; until one is set, the object name, or nothing when bCreateIfNone is false. */
	const FString& GetActorLabel(bool bCreateIfNone = true) const;
	void SetActorLabel(const FString& NewActorLabel, bool bMarkDirty = true);
	/** The outliner folder ("Ostra/Notes"); none at the top. */
	FName GetFolderPath() const { return FolderPath; }
	void SetFolderPath(const FName& NewFolderPath);
	/** Hidden in the editor's viewports only (not saved, not in game). */
	bool IsTemporarilyHiddenInEditor(bool bIncludeParent = false) const;
	void SetIsTemporarilyHiddenInEditor(bool bIsHidden);
	/** Hidden while the game runs. */
	bool IsHidden() const { return bHidden; }
	void SetActorHiddenInGame(bool bNewHidden);
	/** Whether the editor shows the actor's camera preview by default when it is selected. */
	virtual bool IsDefaultPreviewEnabled() const { return true; }

	// Life.
	/** The level the actor is in; null for class defaults. */
	ULevel* GetLevel() const;
	UWorld* GetWorld() const override;
	/** Removes the actor from its world; false when it has none. */
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	/** Whether Destroy has run. */
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	/** Keeps the actor's components alive with it. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	/** An undone spawn leaves the level with its components unregistered; an undone destroy comes back. */
	void PostEditUndo() override;

	// Callbacks that the world runs.
	/** After every component was registered. */
	virtual void PostRegisterAllComponents() {}
	/** When the actor was created in the editor (spawned, not loaded). */
	virtual void PostActorCreated() {}
	/** When construction runs (after spawning, and again whenever the editor moves or edits the actor). */
	virtual void OnConstruction(const FTransform& Transform) {}
	/** Runs construction again, as the editor does after a change. */
	void RerunConstructionScripts();
	/** Every frame while ticking is enabled. */
	virtual void Tick(float DeltaSeconds) {}
	/** Whether the actor ticks while only the editor's viewports tick (no game running). */
	virtual bool ShouldTickIfViewportsOnly() const { return false; }
	/** Enables or disables ticking (only for actors that can ever tick). */
	void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

protected:
	/** The component that places the actor. */
	TObjectPtr<USceneComponent> RootComponent;

private:
	friend class UWorld;
	friend struct FHostEngineClassRegistration;

	FString ActorLabel;
	/** What GetActorLabel hands out for an actor without a label: its name when last asked. */
	mutable FString NameAsLabel;
	FName FolderPath;
	bool bHiddenEdTemporary = false;
	bool bHidden = false;
	bool bActorIsBeingDestroyed = false;
};
