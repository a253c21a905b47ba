#pragma once

// USceneComponent: a component with a transform relative to the component it is attached to, and
// a visibility that can be passed down to the components attached below it.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"

/** Which space a transform is given in. */
enum class ERelativeTransformSpace : uint8
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
};

/** A component with a place in the world. */
class ENGINE_API USceneComponent : public UActorComponent
{
	HOST_DECLARE_CLASS(USceneComponent, UActorComponent)

public:
	USceneComponent() = default;
	explicit USceneComponent(const FObjectInitializer& ObjectInitializer) : USceneComponent() {}
	~USceneComponent() override;

	/** Whether the component may move while the game runs. */
	EComponentMobility::Type Mobility = EComponentMobility::Movable;
	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

	/** Bounds in world space, updated when the transform changes. */
	FBoxSphereBounds Bounds;

	// Relative transform: to the attach parent, or to the world without one.
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;
	void SetRelativeLocation(const FVector& NewLocation);
	void SetRelativeRotation(const FRotator& NewRotation);
	void SetRelativeRotation(const FQuat& NewRotation);
	void SetRelativeScale3D(const FVector& NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform);
	void SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void AddRelativeLocation(const FVector& DeltaLocation) { SetRelativeLocation(RelativeLocation + DeltaLocation); }

	// World transform: the relative transform applied after every parent's.
	FTransform GetComponentTransform() const;
	const FTransform& GetComponentToWorld() const;
	FVector GetComponentLocation() const { return GetComponentTransform().GetLocation(); }
	FRotator GetComponentRotation() const { return GetComponentTransform().Rotator(); }
	FQuat GetComponentQuat() const { return GetComponentTransform().GetRotation(); }
	FVector GetComponentScale() const { return GetComponentTransform().GetScale3D(); }
	FVector GetForwardVector() const { return GetComponentTransform().GetUnitAxis(EAxis::X); }
	FVector GetRightVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Y); }
	FVector GetUpVector() const { return GetComponentTransform().GetUnitAxis(EAxis::Z); }
	void SetWorldLocation(const FVector& NewLocation);
	void SetWorldRotation(const FRotator& NewRotation);
	void SetWorldRotation(const FQuat& NewRotation);
	void SetWorldScale3D(const FVector& NewScale);
	void SetWorldTransform(const FTransform& NewTransform);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);

	// Attachment.
	/** Sets the parent before registration (in constructors): the relative transform is kept. */
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	/** Attaches to a parent with the given rules; false when that would make a cycle. */
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
	                       FName SocketName = NAME_None);
	/** Detaches from the parent. */
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
	/** Every component attached below this one, depth first. */
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	/** Whether Other is this component's parent, grand-parent, ... */
	bool IsAttachedTo(const USceneComponent* Other) const;

	// Visibility.
	/** Shown in the editor and the game (unless hidden in game). */
	bool IsVisible() const { return bVisible; }
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
	bool bHiddenInGame = false;
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);

	/** The bounds of the component's content for a transform (a point at the origin by default). */
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	/** Recomputes Bounds from the current world transform. */
	void UpdateBounds();

	void DestroyComponent(bool bPromoteChildren = false) override;
	/** Refreshes the cached world transform after an undo or redo restored the relative one. */
	void PostEditUndo() override;

private:
	friend struct FHostEngineClassRegistration;

	void SetRelativeTransformInternal(const FTransform& NewTransform);
	void ReplaceParent(USceneComponent* NewParent, FName SocketName);

	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector::OneVector;
	bool bVisible = true;
	TObjectPtr<USceneComponent> AttachParent;
	FName AttachSocketName;
	TArray<TObjectPtr<USceneComponent>> AttachChildren;
	mutable FTransform CachedComponentToWorld;
};
