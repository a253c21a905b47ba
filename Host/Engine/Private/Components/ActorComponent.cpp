/*
 * Tracks whether a component is registered. Repeated register or unregister calls do nothing, and
 * each change of registration, render state or physics state bumps the scene revision. Undo brings
 * registration back in line with whether the component survived.
 */
#include "Components/ActorComponent.h"

#include "Host/HostSceneRevision.h"

#include "GameFramework/Actor.h"

UActorComponent::~UActorComponent() = default;

AActor* UActorComponent::GetOwner() const
{
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld() const
{
	// The class default objects of components live in script packages, which have no world.
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered)
	{
		return;
	}
	bRegistered = true;
	// Ticking starts only when the component can ever tick and asks to start enabled;
	// unregistering turns it off regardless.
	if (PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.bStartWithTickEnabled)
	{
		PrimaryComponentTick.SetTickFunctionEnable(true);
	}
	bRenderStateDirty = true;
	FHostSceneRevision::Bump();
	OnRegister();
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	// OnUnregister runs while the component still counts as registered.
	OnUnregister();
	bRegistered = false;
	FHostSceneRevision::Bump();
	PrimaryComponentTick.SetTickFunctionEnable(false);
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	UnregisterComponent();
	MarkAsGarbage();
}

void UActorComponent::MarkRenderStateDirty()
{
	bRenderStateDirty = true;
	FHostSceneRevision::Bump();
}

void UActorComponent::RecreatePhysicsState()
{
	++PhysicsStateRecreateCount;
	FHostSceneRevision::Bump();
}

void UActorComponent::PostEditUndo()
{
	Super::PostEditUndo();
	// Undo unregisters a component it marked as garbage, and re-registers a surviving one only
	// when its owner is valid and in a level.
	if (IsGarbage())
	{
		UnregisterComponent();
		return;
	}
	AActor* Owner = GetOwner();
	if (IsValid(Owner) && Owner->GetLevel())
	{
		RegisterComponent();
	}
}
