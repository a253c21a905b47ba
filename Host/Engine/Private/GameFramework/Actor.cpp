#include "GameFramework/Actor.h"

#include "Host/HostSceneRevision.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "UObject/UObjectGlobals.h"

AActor::AActor() = default;
AActor::~AActor() = default;

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Only a component of this actor can place it.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

void AActor::GetComponents(TArray<UActorComponent*>& OutComponents, bool bIncludeFromChildActors) const
{
	TArray<UObject*> Inner;
	GetObjectsWithOuter(this, Inner, false);
	for (UObject* Object : Inner)
	{
		if (Object->IsA(UActorComponent::StaticClass()))
		{
			OutComponents.Add(static_cast<UActorComponent*>(Object));
		}
	}
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding, bool bIncludeFromChildActors) const
{
	FBox Box(ForceInit);
	TArray<UPrimitiveComponent*> Primitives;
	GetComponents(Primitives);
	for (const UPrimitiveComponent* Primitive : Primitives)
	{
		if (Primitive->IsRegistered() &&
		    (bNonColliding || Primitive->GetCollisionEnabled() != ECollisionEnabled::NoCollision))
		{
			Box += Primitive->Bounds.GetBox();
		}
	}
	return Box;
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		if (Component->IsA(ComponentClass))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::RegisterAllComponents()
{
	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		Component->RegisterComponent();
		if (USceneComponent* Scene = Cast<USceneComponent>(Component))
		{
			Scene->UpdateBounds();
		}
	}
	if (PrimaryActorTick.bCanEverTick && PrimaryActorTick.bStartWithTickEnabled)
	{
		PrimaryActorTick.SetTickFunctionEnable(true);
	}
	PostRegisterAllComponents();
}

void AActor::UnregisterAllComponents()
{
	TArray<UActorComponent*> Components;
	GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		Component->UnregisterComponent();
	}
}

FVector AActor::GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::X);
}

FVector AActor::GetActorRightVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::Y);
}

FVector AActor::GetActorUpVector() const
{
	return GetActorTransform().GetUnitAxis(EAxis::Z);
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                              ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation);
	return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
	return SetActorRotation(NewRotation.Quaternion(), Teleport);
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform);
	return true;
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

void AActor::SetActorRelativeScale3D(const FVector& NewRelativeScale)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeScale3D(NewRelativeScale);
	}
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	return ParentActor && AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                               FName SocketName)
{
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
	return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray,
                               bool bRecursivelyIncludeAttachedActors) const
{
	if (bResetArray)
	{
		OutActors.Empty();
	}
	TArray<USceneComponent*> Components;
	GetComponents(Components);
	for (USceneComponent* Component : Components)
	{
		for (USceneComponent* Child : Component->GetAttachChildren())
		{
			AActor* ChildActor = Child->GetOwner();
			if (ChildActor && ChildActor != this && !OutActors.Contains(ChildActor))
			{
				OutActors.Add(ChildActor);
				if (bRecursivelyIncludeAttachedActors)
				{
					ChildActor->GetAttachedActors(OutActors, false, true);
				}
			}
		}
	}
}

const FString& AActor::GetActorLabel(bool bCreateIfNone) const
{
	if (!ActorLabel.IsEmpty() || !bCreateIfNone)
	{
		return ActorLabel;
	}
	// Standing in for the label the engine would create (a write to the actor, so never from a worker
	// thread); a rename changes the name, so it is read afresh on every call.
	NameAsLabel = GetName();
	return NameAsLabel;
}

void AActor::SetActorLabel(const FString& NewActorLabel, bool bMarkDirty)
{
	if (ActorLabel == NewActorLabel)
	{
		return;
	}
	if (bMarkDirty)
	{
		Modify();
	}
	ActorLabel = NewActorLabel;
}

void AActor::SetFolderPath(const FName& NewFolderPath)
{
	if (FolderPath != NewFolderPath)
	{
		Modify();
		FolderPath = NewFolderPath;
	}
}

bool AActor::IsTemporarilyHiddenInEditor(bool bIncludeParent) const
{
	if (bHiddenEdTemporary)
	{
		return true;
	}
	const AActor* Parent = bIncludeParent ? GetAttachParentActor() : nullptr;
	return Parent && Parent->IsTemporarilyHiddenInEditor(true);
}

void AActor::SetIsTemporarilyHiddenInEditor(bool bIsHidden)
{
	bHiddenEdTemporary = bIsHidden;
	FHostSceneRevision::Bump();
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	bHidden = bNewHidden;
	FHostSceneRevision::Bump();
}

ULevel* AActor::GetLevel() const
{
	return GetTypedOuter<ULevel>();
}

UWorld* AActor::GetWorld() const
{
	// Class defaults live in script packages and have no world.
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (bActorIsBeingDestroyed)
	{
		return true;
	}
	UWorld* World = GetWorld();
	return World && World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

void AActor::RerunConstructionScripts()
{
	OnConstruction(GetActorTransform());
}

void AActor::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	// The components are the actor's inner objects; nothing else need hold them.
	TArray<UActorComponent*> Components;
	static_cast<AActor*>(InThis)->GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		Collector.AddReferencedObject(Component, InThis);
	}
}

void AActor::PostEditUndo()
{
	Super::PostEditUndo();
	// The components (recorded with the actor) register or unregister themselves.
	if (!IsGarbage())
	{
		bActorIsBeingDestroyed = false;
		RegisterAllComponents();
	}
}
