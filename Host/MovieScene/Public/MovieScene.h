#pragma once

// UMovieScene: the content of a sequence: its frame grid (tick resolution) and the rate it is shown
// and played at (display rate), its playback range, its possessable and spawnable bindings with their
// tracks, its scene-wide tracks and its camera-cut track.

#include "CoreMinimal.h"
#include "Math/Range.h"
#include "Misc/FrameRate.h"
#include "MovieSceneBinding.h"
#include "MovieScenePossessable.h"
#include "MovieSceneSignedObject.h"
#include "MovieSceneSpawnable.h"
#include "MovieSceneTrack.h"
#include "Templates/SubclassOf.h"

/** The tracks and bindings of a sequence. */
class MOVIESCENE_API UMovieScene : public UMovieSceneSignedObject
{
	HOST_DECLARE_CLASS(UMovieScene, UMovieSceneSignedObject)

public:
	UMovieScene() = default;
	~UMovieScene() override;

	/** The grid that sections and keys are stored on (24000/1 for a new level sequence). */
	FFrameRate GetTickResolution() const { return TickResolution; }
	/** Changes the grid without converting any stored frame. */
	void SetTickResolutionDirectly(FFrameRate InTickResolution);
	/** The rate the sequence is shown and played at. */
	FFrameRate GetDisplayRate() const { return DisplayRate; }
	void SetDisplayRate(FFrameRate InDisplayRate);

	/** The frames (tick resolution) that play: [start, end). */
	TRange<FFrameNumber> GetPlaybackRange() const { return PlaybackRange; }
	/** Sets the playback range; with bAlwaysMarkDirty the scene is marked changed even when it is the same. */
	void SetPlaybackRange(const TRange<FFrameNumber>& NewRange, bool bAlwaysMarkDirty = true);
	/** Sets the playback range to [Start, Start + Duration). */
	void SetPlaybackRange(FFrameNumber Start, int32 Duration, bool bAlwaysMarkDirty = true);

	/** Adds a possessable binding of that name for objects of Class; its new GUID. */
	FGuid AddPossessable(const FString& Name, UClass* Class);
	int32 GetPossessableCount() const { return Possessables.Num(); }
	/** The possessable at Index, which must be below GetPossessableCount(); only a writable scene hands it out. */
	FMovieScenePossessable& GetPossessable(const int32 Index) { return Possessables[Index]; }
	FMovieScenePossessable* FindPossessable(const FGuid& Guid);
	bool RemovePossessable(const FGuid& Guid);

	/** Adds a spawnable binding that spawns copies of Template; Template is moved into the movie scene. */
	FGuid AddSpawnable(const FString& Name, UObject& Template);
	int32 GetSpawnableCount() const { return Spawnables.Num(); }
	/** The spawnable at Index, which must be below GetSpawnableCount(); only a writable scene hands it out. */
	FMovieSceneSpawnable& GetSpawnable(int32 Index) { return Spawnables[Index]; }
	FMovieSceneSpawnable* FindSpawnable(const FGuid& Guid);
	bool RemoveSpawnable(const FGuid& Guid);

	/** Every binding with its tracks, in the order they were added. */
	const TArray<FMovieSceneBinding>& GetBindings() const { return ObjectBindings; }
	const FMovieSceneBinding* FindBinding(const FGuid& Guid) const;

	/** Adds a track of TrackClass to a binding (null when the binding does not exist). */
	UMovieSceneTrack* AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid);
	template <class T> T* AddTrack(const FGuid& ObjectGuid)
	{
		return static_cast<T*>(AddTrack(T::StaticClass(), ObjectGuid));
	}
	/** Adds a scene-wide track (bound to no object). */
	UMovieSceneTrack* AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass);
	template <class T> T* AddTrack()
	{
		return static_cast<T*>(AddTrack(TSubclassOf<UMovieSceneTrack>(T::StaticClass())));
	}
	/** The first track of exactly TrackClass on a binding (or scene-wide with an invalid GUID). */
	UMovieSceneTrack* FindTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid = FGuid()) const;
	template <class T> T* FindTrack(const FGuid& ObjectGuid = FGuid()) const
	{
		return static_cast<T*>(FindTrack(T::StaticClass(), ObjectGuid));
	}
	/** The scene-wide tracks. */
	const TArray<UMovieSceneTrack*>& GetTracks() const;
	bool RemoveTrack(UMovieSceneTrack& Track);

	/** Makes the camera-cut track (once; the existing one when it is there). */
	UMovieSceneTrack* AddCameraCutTrack(TSubclassOf<UMovieSceneTrack> TrackClass);
	UMovieSceneTrack* GetCameraCutTrack() const { return CameraCutTrack; }
	void RemoveCameraCutTrack();

private:
	friend struct FHostMovieSceneReflection;

	FMovieSceneBinding* FindBindingMutable(const FGuid& Guid);
	UMovieSceneTrack* MakeTrack(TSubclassOf<UMovieSceneTrack> TrackClass);

	FFrameRate TickResolution = FFrameRate(24000, 1);
	FFrameRate DisplayRate = FFrameRate(30, 1);
	TRange<FFrameNumber> PlaybackRange = TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(0));
	TArray<FMovieScenePossessable> Possessables;
	TArray<FMovieSceneSpawnable> Spawnables;
	TArray<FMovieSceneBinding> ObjectBindings;
	TArray<TObjectPtr<UMovieSceneTrack>> Tracks;
	TObjectPtr<UMovieSceneTrack> CameraCutTrack;
	mutable TArray<UMovieSceneTrack*> TrackView;
};
