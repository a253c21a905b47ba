#include "Engine/World.h"

#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "Host/HostWorldScene.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

UWorld::UWorld()
{
	PersistentLevel = CreateDefaultSubobject<ULevel>(FName(TEXT("PersistentLevel")));
	// Spawns and destroys record the level's actor list for undo.
	PersistentLevel->SetFlags(RF_Transactional);
	HostScene = MakeUnique<FHostWorldScene>(*this);
}

UWorld::~UWorld() = default;

FString UWorld::GetMapName() const
{
	const UPackage* Package = GetOutermost();
	const FString PackageName = Package ? Package->GetName() : GetName();
	int32 Slash = INDEX_NONE;
	return PackageName.FindLastChar(TEXT('/'), Slash) ? PackageName.Mid(Slash + 1) : PackageName;
}

FHostWorldScene& UWorld::GetHostScene() const
{
	return *HostScene;
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParam) const
{
	return HostScene->LineTrace(OutHit, Start, End, TraceChannel, Params);
}
ULevel::~ULevel() = default;

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator,
	                           Location ? *Location : FVector::ZeroVector);
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel.Get();
	if (!Class || !Level || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogTemp, Warning, TEXT("SpawnActor failed: %s is not a spawnable actor class"),
		       Class ? *Class->GetName() : TEXT("(null)"));
		check(!SpawnParameters.bNoFail);
		return nullptr;
	}
	if (!SpawnParameters.Name.IsNone() && StaticFindObject(nullptr, Level, *SpawnParameters.Name.ToString()))
	{
		UE_LOG(LogTemp, Warning, TEXT("SpawnActor failed: the name %s is taken"), *SpawnParameters.Name.ToString());
		check(!SpawnParameters.bNoFail);
		return nullptr;
	}

	// Inside an undo transaction the level's actor list is recorded first, so that undo removes the
	// actor again (the actor and its components record themselves as created).
	Level->Modify(false);
	AActor* Actor =
	    static_cast<AActor*>(StaticConstructObject(Class, Level, SpawnParameters.Name, SpawnParameters.ObjectFlags));
	if (Transform && Actor->RootComponent)
	{
		Actor->RootComponent->SetRelativeTransform(*Transform);
	}
	Level->Actors.Add(Actor);
	Actor->RegisterAllComponents();
	Actor->PostActorCreated();
	Actor->OnConstruction(Actor->GetActorTransform());
	return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	if (!Actor || Actor->GetWorld() != this)
	{
		return false;
	}
	if (Actor->bActorIsBeingDestroyed)
	{
		return true;
	}
	ULevel* Level = Actor->GetLevel();
	if (bShouldModifyLevel && Level)
	{
		Actor->Modify();
		Level->Modify();
	}
	Actor->bActorIsBeingDestroyed = true;

	// Actors attached to this one stay in the level where they are.
	TArray<AActor*> Attached;
	Actor->GetAttachedActors(Attached);
	for (AActor* Child : Attached)
	{
		Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	}
	Actor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);

	TArray<UActorComponent*> Components;
	Actor->GetComponents(Components);
	Actor->UnregisterAllComponents();
	for (UActorComponent* Component : Components)
	{
		Component->Modify(false);
		Component->MarkAsGarbage();
	}
	if (Level)
	{
		Level->Actors.Remove(Actor);
	}
	Actor->MarkAsGarbage();
	return true;
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (!PersistentLevel)
	{
		return;
	}
	const bool bViewportsOnly = TickType == LEVELTICK_ViewportsOnly;
	// A copy: ticks may spawn or destroy actors.
	const TArray<TObjectPtr<AActor>> Actors = PersistentLevel->Actors;
	for (AActor* Actor : Actors)
	{
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
		{
			continue;
		}
		if (Actor->IsActorTickEnabled() && (!bViewportsOnly || Actor->ShouldTickIfViewportsOnly()))
		{
			Actor->Tick(DeltaSeconds);
		}
		TArray<UActorComponent*> Components;
		Actor->GetComponents(Components);
		for (UActorComponent* Component : Components)
		{
			if (IsValid(Component) && Component->IsRegistered() && Component->IsComponentTickEnabled() &&
			    (!bViewportsOnly || Component->bTickInEditor))
			{
				Component->TickComponent(DeltaSeconds, TickType, &Component->PrimaryComponentTick);
			}
		}
	}
}
