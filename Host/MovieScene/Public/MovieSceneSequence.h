#pragma once

// UMovieSceneSequence: an asset that owns a movie scene and knows how its possessable bindings find
// their objects.

#include "CoreMinimal.h"
#include "MovieSceneSignedObject.h"

class UMovieScene;

/** A playable sequence. */
class MOVIESCENE_API UMovieSceneSequence : public UMovieSceneSignedObject
{
	HOST_DECLARE_CLASS(UMovieSceneSequence, UMovieSceneSignedObject)

public:
	UMovieSceneSequence() = default;
	~UMovieSceneSequence() override;

	/** The sequence's movie scene. */
	virtual UMovieScene* GetMovieScene() const { return nullptr; }
	/** Records that a possessable binding stands for Object, found again through Context (the world). */
	virtual void BindPossessableObject(const FGuid& ObjectId, UObject& PossessedObject, UObject* Context) {}
	/** Whether this kind of sequence can possess Object. */
	virtual bool CanPossessObject(UObject& Object, UObject* InPlaybackContext) const { return false; }
	/** The objects a possessable binding stands for, found through Context. */
	virtual void LocateBoundObjects(const FGuid& ObjectId, UObject* Context, TArray<UObject*>& OutObjects) const {}
	/** Forgets the objects bound to a possessable. */
	virtual void UnbindPossessableObjects(const FGuid& ObjectId) {}
	/** The binding that possesses Object in Context, or an invalid GUID. */
	FGuid FindPossessableObjectId(UObject& Object, UObject* Context) const;
};
