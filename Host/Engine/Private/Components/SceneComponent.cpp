/*
 * Holds a component's place in an attachment tree and its transform relative to its parent. The
 * world transform is rebuilt from the chain of relative transforms on each request, and every
 * world-space setter converts into parent space and writes the relative fields. ReplaceParent
 * keeps attachment consistent at both ends: parent pointer, socket name and both parents' child
 * lists. Each placement change ends in UpdateBounds, which bumps the scene revision and recomputes
 * Bounds in world space.
 */
#include "Components/SceneComponent.h"

#include "Host/HostSceneRevision.h"

namespace
{
	/** The transform that placed under Parent gives World (exact for uniform parent scale). */
	FTransform RelativeTo(const FTransform& World, const FTransform& Parent)
	{
		const FVector ParentScale = Parent.GetScale3D();
		// Scale is divided axis by axis, and a zero parent axis gives zero: world scale (2,2,2)
		// under parent scale (4,4,0) gives (0.5,0.5,0).
		const FVector Scale(ParentScale.X != 0 ? World.GetScale3D().X / ParentScale.X : 0,
		                    ParentScale.Y != 0 ? World.GetScale3D().Y / ParentScale.Y : 0,
		                    ParentScale.Z != 0 ? World.GetScale3D().Z / ParentScale.Z : 0);
		return FTransform(Parent.GetRotation().Inverse() * World.GetRotation(),
		                  Parent.InverseTransformPosition(World.GetLocation()), Scale);
	}
} // namespace

USceneComponent::~USceneComponent() = default;

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

void USceneComponent::SetRelativeTransformInternal(const FTransform& NewTransform)
{
	RelativeLocation = NewTransform.GetLocation();
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
	UpdateBounds();
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation)
{
	RelativeLocation = NewLocation;
	UpdateBounds();
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation)
{
	RelativeRotation = NewRotation;
	UpdateBounds();
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation)
{
	SetRelativeRotation(NewRotation.Rotator());
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
	RelativeScale3D = NewScale3D;
	UpdateBounds();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
	SetRelativeTransformInternal(NewTransform);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	UpdateBounds();
}

FTransform USceneComponent::GetComponentTransform() const
{
	// Computed from the chain each time: parents move without telling their children here.
	const FTransform Relative = GetRelativeTransform();
	// The relative transform is applied first, then each parent's in turn up to the root.
	return AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

const FTransform& USceneComponent::GetComponentToWorld() const
{
	// The cache is refreshed on every call, so the returned reference holds the value as of this
	// call.
	CachedComponentToWorld = GetComponentTransform();
	return CachedComponentToWorld;
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation)
{
	SetRelativeLocation(AttachParent ? AttachParent->GetComponentTransform().InverseTransformPosition(NewLocation)
	                                 : NewLocation);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation)
{
	SetRelativeRotation(AttachParent ? AttachParent->GetComponentQuat().Inverse() * NewRotation : NewRotation);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation)
{
	SetWorldRotation(NewRotation.Quaternion());
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
	// Location and rotation keep their current world values; only scale is replaced before the
	// whole transform is converted.
	FTransform World = GetComponentTransform();
	World.SetScale3D(NewScale);
	SetWorldTransform(World);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform)
{
	SetRelativeTransformInternal(AttachParent ? RelativeTo(NewTransform, AttachParent->GetComponentTransform())
	                                          : NewTransform);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	FTransform World = GetComponentTransform();
	World.SetLocation(NewLocation);
	World.SetRotation(NewRotation.Quaternion());
	SetWorldTransform(World);
}

void USceneComponent::ReplaceParent(USceneComponent* NewParent, FName SocketName)
{
	// Both ends of the attachment are recorded, so that undo restores the parent's child list too.
	Modify(false);
	// When the new parent is the old one, the component is removed and added again, ending last in
	// the child list.
	if (AttachParent)
	{
		AttachParent->Modify(false);
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = NewParent;
	FHostSceneRevision::Bump();
	// Detaching clears the socket name, so a top-level component never keeps a socket.
	AttachSocketName = NewParent ? SocketName : FName();
	if (NewParent)
	{
		NewParent->Modify(false);
		NewParent->AttachChildren.Add(this);
	}
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// Self-attachment and cycles are ignored without notice, and a null parent detaches. The
	// relative transform is left as is, so the world placement follows the new parent.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		return;
	}
	ReplaceParent(InParent, InSocketName);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                                        FName SocketName)
{
	if (!Parent || Parent == this || Parent->IsAttachedTo(this))
	{
		return false;
	}
	// The world placement is read before reparenting, since afterwards it would be computed under
	// the new parent.
	const FTransform World = GetComponentTransform();
	ReplaceParent(Parent, SocketName);
	const FTransform ParentWorld = Parent->GetComponentTransform();
	const FTransform KeptWorld = RelativeTo(World, ParentWorld);
	FTransform Relative = GetRelativeTransform();
	// Generic parameters let one Pick serve quaternions and vectors: KeepWorld takes the value
	// that keeps the old world placement, KeepRelative the old relative value, and anything else
	// snaps to identity, zero or unit scale.
	auto Pick = [](EAttachmentRule Rule, auto Kept, auto Relative, auto Snapped) {
		return Rule == EAttachmentRule::KeepWorld ? Kept : (Rule == EAttachmentRule::KeepRelative ? Relative : Snapped);
	};
	// For SnapToTargetNotIncludingScale, rotation and location snap to the parent's while scale
	// keeps its world value: world scale 2 under parent scale 4 becomes relative scale 0.5.
	Relative = FTransform(
	    Pick(AttachmentRules.RotationRule, KeptWorld.GetRotation(), Relative.GetRotation(), FQuat::Identity),
	    Pick(AttachmentRules.LocationRule, KeptWorld.GetLocation(), Relative.GetLocation(), FVector::ZeroVector),
	    Pick(AttachmentRules.ScaleRule, KeptWorld.GetScale3D(), Relative.GetScale3D(), FVector::OneVector));
	SetRelativeTransformInternal(Relative);
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	const FTransform World = GetComponentTransform();
	ReplaceParent(nullptr, FName());
	// Only LocationRule is read, and it decides rotation and scale along with location; otherwise
	// the old relative values stay and are now taken from the world origin.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		SetRelativeTransformInternal(World);
	}
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	// Appends depth first, each child before its descendants, and never clears Children, so
	// results from several calls accumulate.
	for (USceneComponent* Child : AttachChildren)
	{
		Children.Add(Child);
		if (bIncludeAllDescendants)
		{
			Child->GetChildrenComponents(true, Children);
		}
	}
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == Other)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	if (bVisible != bNewVisibility)
	{
		bVisible = bNewVisibility;
		MarkRenderStateDirty();
	}
	// Children are visited even when this component's flag was already right, so children that
	// differ still change.
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			Child->SetVisibility(bNewVisibility, true);
		}
	}
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	if (bHiddenInGame != bNewHidden)
	{
		bHiddenInGame = bNewHidden;
		MarkRenderStateDirty();
	}
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			Child->SetHiddenInGame(bNewHidden, true);
		}
	}
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// A plain scene component has no extent: its bounds are a point at its world location.
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0);
}

void USceneComponent::UpdateBounds()
{
	FHostSceneRevision::Bump();
	Bounds = CalcBounds(GetComponentTransform());
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	// Children stay where they are in the world, as top-level components of their actor.
	TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
	// The list is copied first because each detach removes the child from AttachChildren while the
	// loop runs.
	for (USceneComponent* Child : Children)
	{
		Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	ReplaceParent(nullptr, FName());
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::PostEditUndo()
{
	Super::PostEditUndo();
	// Undo writes properties directly rather than through the setters, so bounds are recomputed
	// here.
	UpdateBounds();
}
