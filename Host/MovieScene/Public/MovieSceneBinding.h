/*
 * Holds one binding's GUID, display name and the tracks that animate it; every field is public, so
 * the accessors add no checks.
 */
#pragma once

// FMovieSceneBinding: the tracks that animate one bound object.

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

class UMovieSceneTrack;

/** A binding GUID with its name and tracks. */
struct MOVIESCENE_API FMovieSceneBinding
{
	FMovieSceneBinding() = default;
	FMovieSceneBinding(const FGuid& InGuid, const FString& InName) : ObjectGuid(InGuid), BindingName(InName) {}

	const FGuid& GetObjectGuid() const { return ObjectGuid; }
	const FString& GetName() const { return BindingName; }
	void SetName(const FString& InName) { BindingName = InName; }
	const TArray<TObjectPtr<UMovieSceneTrack>>& GetTracks() const { return Tracks; }
	// Adding a track that is already listed lists it twice.
	void AddTrack(UMovieSceneTrack& Track) { Tracks.Add(&Track); }
	// Remove drops every entry for Track, so true means at least one was found.
	bool RemoveTrack(UMovieSceneTrack& Track) { return Tracks.Remove(&Track) > 0; }

	FGuid ObjectGuid;
	FString BindingName;
	TArray<TObjectPtr<UMovieSceneTrack>> Tracks;
};
