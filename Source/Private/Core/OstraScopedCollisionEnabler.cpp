#include "Core/OstraScopedCollisionEnabler.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "PhysicsEngine/BodySetup.h"
#include "UObject/Class.h"

namespace
{
	/** The plug-in's own actors (markers, notes) never take part in traces. */
	bool IsOwnActorClass(const AActor& Actor)
	{
		return Actor.GetClass()->GetName().StartsWith(TEXT("Ostra"), ESearchCase::IgnoreCase);
	}

	void RebuildPhysicsMeshes(UBodySetup& BodySetup)
	{
		BodySetup.InvalidatePhysicsData();
		BodySetup.CreatePhysicsMeshes();
	}
} // namespace

FOstraScopedCollisionEnabler::FOstraScopedCollisionEnabler(UWorld* World)
{
	if (!World)
	{
		return;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		AActor* Actor = *It;
		if (Actor->IsEditorOnly() || IsOwnActorClass(*Actor))
		{
			continue;
		}
		TArray<UPrimitiveComponent*> Components;
		Actor->GetComponents(Components);
		for (UPrimitiveComponent* Component : Components)
		{
			if (Component->IsEditorOnly() || !Component->IsVisible())
			{
				continue;
			}
			const bool bMeshSwitched = SwitchToComplexCollision(*Component);

			const ECollisionEnabled::Type Mode = Component->GetCollisionEnabled();
			const ECollisionResponse Response = Component->GetCollisionResponseToChannel(ECC_Visibility);
			const bool bAnswersQueries =
			    Mode == ECollisionEnabled::QueryOnly || Mode == ECollisionEnabled::QueryAndPhysics;
			if (!bAnswersQueries || Response != ECR_Block)
			{
				SavedComponents.Add({Component, Mode, Response});
				// Probe modes are left as they are: only their response changes.
				if (Mode == ECollisionEnabled::NoCollision)
				{
					Component->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
				}
				else if (Mode == ECollisionEnabled::PhysicsOnly)
				{
					Component->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
				}
				Component->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);
			}
			else if (bMeshSwitched)
			{
				PhysicsRefreshComponents.Add(Component);
			}
		}
	}
	for (const TWeakObjectPtr<UPrimitiveComponent>& Component : PhysicsRefreshComponents)
	{
		if (UPrimitiveComponent* Live = Component.Get())
		{
			Live->RecreatePhysicsState();
		}
	}
	UE_LOG(LogTemp, Log,
	       TEXT("Ostra: scoped collision — enabled %d components, cooked complex collision for %d meshes."),
	       SavedComponents.Num(), SavedTraceFlags.Num());
}

bool FOstraScopedCollisionEnabler::SwitchToComplexCollision(UPrimitiveComponent& Component)
{
	UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(&Component);
	UStaticMesh* Mesh = MeshComponent ? MeshComponent->GetStaticMesh() : nullptr;
	UBodySetup* BodySetup = Mesh ? Mesh->GetBodySetup() : nullptr;
	if (!BodySetup)
	{
		return false;
	}
	if (SavedTraceFlags.Contains(BodySetup))
	{
		return true;
	}
	if (BodySetup->AggGeom.GetElementCount() != 0 || BodySetup->GetCollisionTraceFlag() != CTF_UseSimpleAsComplex)
	{
		return false;
	}
	SavedTraceFlags.Add(BodySetup, BodySetup->CollisionTraceFlag);
	BodySetup->CollisionTraceFlag = CTF_UseComplexAsSimple;
	RebuildPhysicsMeshes(*BodySetup);
	return true;
}

FOstraScopedCollisionEnabler::~FOstraScopedCollisionEnabler()
{
	for (const FSavedComponent& Saved : SavedComponents)
	{
		if (UPrimitiveComponent* Component = Saved.Component.Get())
		{
			Component->SetCollisionResponseToChannel(ECC_Visibility, Saved.VisibilityResponse);
			Component->SetCollisionEnabled(Saved.CollisionEnabled);
		}
	}
	for (const TPair<TWeakObjectPtr<UBodySetup>, ECollisionTraceFlag>& Saved : SavedTraceFlags)
	{
		if (UBodySetup* BodySetup = Saved.Key.Get())
		{
			BodySetup->CollisionTraceFlag = Saved.Value;
			RebuildPhysicsMeshes(*BodySetup);
		}
	}
	for (const TWeakObjectPtr<UPrimitiveComponent>& Component : PhysicsRefreshComponents)
	{
		if (UPrimitiveComponent* Live = Component.Get())
		{
			Live->RecreatePhysicsState();
		}
	}
	SavedComponents.Empty();
	SavedTraceFlags.Empty();
	PhysicsRefreshComponents.Empty();
}
