#pragma once

// The world: the level that the editor shows, with its actors. Actors enter it through SpawnActor
// and leave through DestroyActor.

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class AActor;
class ULevel;
class FHostWorldScene;

/** How SpawnActor makes an actor. */
struct ENGINE_API FActorSpawnParameters
{
	/** The object name; a unique one is made when none (a taken name fails the spawn). */
	FName Name;
	/** The actor that owns the new one (not its attach parent). */
	AActor* Owner = nullptr;
	/** The level to spawn into; the world's persistent level when null. */
	ULevel* OverrideLevel = nullptr;
	/** Flags of the new object (transactional joins the editor's undo transaction). */
	EObjectFlags ObjectFlags = RF_Transactional;
	/** What to do when the new actor would overlap others (Host has no spawn collision: it always spawns). */
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	/** Whether a failed spawn is an error rather than a null result. */
	bool bNoFail = false;
	/** Whether construction waits for FinishSpawning (Host runs it at once either way). */
	bool bDeferConstruction = false;
};

/** A world: the editor's level. */
class ENGINE_API UWorld : public UObject
{
	HOST_DECLARE_CLASS(UWorld, UObject)

public:
	UWorld();
	~UWorld() override;

	/** The world is itself. */
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	/** The level that holds the world's actors. */
	TObjectPtr<ULevel> PersistentLevel;
	ULevel* GetCurrentLevel() const { return PersistentLevel; }

	/**
	 * Creates an actor of Class (which must derive from AActor) at a transform: its root component
	 * takes the transform, its components are registered, then PostRegisterAllComponents,
	 * PostActorCreated and OnConstruction run. Null when the class is missing, abstract or not an
	 * actor class, or the name is taken.
	 */
	AActor* SpawnActor(UClass* Class, const FTransform* Transform,
	                   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
	                   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template <class T> T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return static_cast<T*>(SpawnActor(T::StaticClass(), (const FTransform*)nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation,
	              const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return static_cast<T*>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FTransform& Transform,
	              const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
	              const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}

	/**
	 * Removes an actor: children attached to it are detached keeping their world transform, its
	 * components are unregistered, and it and its components are marked as garbage. With
	 * bShouldModifyLevel the level is recorded for undo and its package marked dirty. False for
	 * null, or an actor of another world.
	 */
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	/** Ticks the world's actors and components (viewports-only ticks reach only those that ask for it). */
	void Tick(ELevelTick TickType, float DeltaSeconds);

	/**
	 * Traces a line from Start to End and gives the first body that blocks TraceChannel (simple or
	 * triangle collision as Params asks, skipping its ignored actors and components). True on a
	 * blocking hit. Safe to call from many threads at once while nothing changes the world.
	 */
	bool LineTraceSingleByChannel(
	    struct FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	    const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
	    const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	/** Host: the ray-traced copy of the world that traces and renders use. */
	FHostWorldScene& GetHostScene() const;

private:
	TUniquePtr<FHostWorldScene> HostScene;
};
