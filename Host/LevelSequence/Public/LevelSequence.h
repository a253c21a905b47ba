#pragma once

// ULevelSequence: a sequence asset whose possessables are actors of the level it plays in.

#include "CoreMinimal.h"
#include "MovieSceneSequence.h"
#include "UObject/ObjectPtr.h"

#ifndef LEVELSEQUENCE_API
#define LEVELSEQUENCE_API
#endif

class UMovieScene;

/** Where a possessable's actor is: its path inside the world it was bound in ("PersistentLevel.Actor"). */
struct FLevelSequenceBindingReference
{
	FGuid ObjectId;
	FString ObjectPath;
};

/** A level sequence. */
class LEVELSEQUENCE_API ULevelSequence : public UMovieSceneSequence
{
	HOST_DECLARE_CLASS(ULevelSequence, UMovieSceneSequence)

public:
	ULevelSequence() = default;
	~ULevelSequence() override;

	/** Makes a new, empty movie scene: tick resolution 24000 fps, display rate 30 fps. */
	void Initialize();

	UMovieScene* GetMovieScene() const override { return MovieScene; }
	void BindPossessableObject(const FGuid& ObjectId, UObject& PossessedObject, UObject* Context) override;
	bool CanPossessObject(UObject& Object, UObject* InPlaybackContext) const override;
	void LocateBoundObjects(const FGuid& ObjectId, UObject* Context, TArray<UObject*>& OutObjects) const override;
	void UnbindPossessableObjects(const FGuid& ObjectId) override;

private:
	friend struct FHostLevelSequenceReflection;

	TObjectPtr<UMovieScene> MovieScene;
	TArray<FLevelSequenceBindingReference> BindingReferences;
};
