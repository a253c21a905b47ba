#pragma once

// ULevelSequencePlayer: evaluates a level sequence in a world. At each position it spawns the
// spawnables whose spawn track is on (from their templates) and destroys the others, moves spawned
// and possessed actors to their 3D transform tracks, and takes the camera of the camera cut there.

#include "CoreMinimal.h"
#include "MovieSceneObjectBindingID.h"
#include "MovieSceneSequencePlayer.h"
#include "UObject/WeakObjectPtrTemplates.h"

#ifndef LEVELSEQUENCE_API
#define LEVELSEQUENCE_API
#endif

class AActor;
class ALevelSequenceActor;
class UCameraComponent;
class ULevelSequence;
class UWorld;

/** Called when the camera of the camera cut changes (null when no cut covers the position). */
DECLARE_MULTICAST_DELEGATE_OneParam(FOnLevelSequencePlayerCameraCutEvent, UCameraComponent*);

/** Plays a level sequence in a world. */
class LEVELSEQUENCE_API ULevelSequencePlayer : public UMovieSceneSequencePlayer
{
	HOST_DECLARE_CLASS(ULevelSequencePlayer, UMovieSceneSequencePlayer)

public:
	ULevelSequencePlayer() = default;
	~ULevelSequencePlayer() override;

	/**
	 * Spawns a transient level sequence actor for Sequence in the world of WorldContextObject and
	 * returns its player (null without a world or sequence).
	 */
	static ULevelSequencePlayer* CreateLevelSequencePlayer(UObject* WorldContextObject, ULevelSequence* Sequence,
	                                                       FMovieSceneSequencePlaybackSettings Settings,
	                                                       ALevelSequenceActor*& OutActor);

	/** Plays Sequence in World (tearing down a sequence played before). */
	void Initialize(ULevelSequence* InSequence, UWorld* InWorld, const FMovieSceneSequencePlaybackSettings& InSettings);

	/** The camera of the camera cut at the current position, or null. */
	UCameraComponent* GetActiveCameraComponent() const { return ActiveCamera.Get(); }
	/** The objects a binding of this sequence stands for now (spawned or possessed). */
	TArray<UObject*> GetBoundObjects(FMovieSceneObjectBindingID ObjectBinding) const;
	UWorld* GetPlaybackWorld() const { return World.Get(); }

	FOnLevelSequencePlayerCameraCutEvent OnCameraCut;

protected:
	void EvaluateAt(FFrameTime TickTime) override;
	void TearDown() override;

private:
	void UpdateSpawnables(FFrameTime TickTime);
	void PlaceBoundActors(FFrameTime TickTime);
	void UpdateCameraCut(FFrameTime TickTime);
	AActor* SpawnFromTemplate(const FGuid& Guid, FFrameTime TickTime);
	TArray<AActor*> FindBoundActors(const FGuid& Guid) const;

	TWeakObjectPtr<UWorld> World;
	/** The actor spawned for each spawnable binding. */
	TMap<FGuid, TWeakObjectPtr<AActor>> Spawned;
	TWeakObjectPtr<UCameraComponent> ActiveCamera;
};
