#pragma once

// ALevelSequenceActor: an actor that places a level sequence in a level and owns its player.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "MovieSceneSequencePlayer.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPath.h"

#ifndef LEVELSEQUENCE_API
#define LEVELSEQUENCE_API
#endif

class ULevelSequence;
class ULevelSequencePlayer;

/** A level sequence in the level. */
class LEVELSEQUENCE_API ALevelSequenceActor : public AActor
{
	HOST_DECLARE_CLASS(ALevelSequenceActor, AActor)

public:
	ALevelSequenceActor();
	explicit ALevelSequenceActor(const FObjectInitializer& ObjectInitializer) : ALevelSequenceActor() {}
	~ALevelSequenceActor() override;

	/** The sequence, loaded when it is not in memory; null when none is set or it does not load. */
	ULevelSequence* GetSequence() const;
	/** Sets the sequence to play (its player starts over). */
	void SetSequence(ULevelSequence* InSequence);
	/** The player of the sequence (made on first use). */
	ULevelSequencePlayer* GetSequencePlayer() const;

	/** The sequence asset's path. */
	FSoftObjectPath LevelSequenceAsset;
	FMovieSceneSequencePlaybackSettings PlaybackSettings;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	mutable TObjectPtr<ULevelSequencePlayer> SequencePlayer;
};
