// Pieces of the one-frame level sequences that the photo and panorama renders build per marker, and the
// rule that decides which render packages belong to the plug-in.

#pragma once

#include "CoreMinimal.h"

class UCineCameraComponent;
class ULevelSequence;
class UMovieScene;
class UMoviePipelineQueue;
class UObject;

/** Helpers shared by the temporary render sequences and graphs of capture markers. */
class FOstraMarkerSequences
{
public:
	FOstraMarkerSequences() = delete;

	/** The folder render sequences and graphs live in; packages made there exist only in memory. */
	static const TCHAR* const TempFolder;

	/**
	 * "<Prefix>_<marker name>_<short GUID>", the marker name ("Marker" when empty) with every character a package
	 * name cannot hold made "_", so that a job can always find its sequence by path.
	 */
	static FString MakeSequenceName(const TCHAR* Prefix, const FString& MarkerName);
	/** A new level sequence named Name in its own package under the temporary folder; null on failure. */
	static ULevelSequence* CreateSequence(const FString& Name);
	/** Sets the playback range to one display frame starting at frame 0, in tick units. */
	static void SetOneFramePlaybackRange(UMovieScene& MovieScene);
	/**
	 * Gives the spawnable Binding its tracks for a still: spawned over the whole sequence, fixed at Location and
	 * Rotation, and seen through by one camera cut over the playback range. False when the cut track cannot be made.
	 */
	static bool AddStillCameraTracks(UMovieScene& MovieScene, const FGuid& Binding, const FVector& Location,
	                                 const FRotator& Rotation);
	/** Copies the filmback, focus settings, focal length and aperture of a marker's camera (lens and crop are not). */
	static void CopyCameraSettings(const UCineCameraComponent& From, UCineCameraComponent& To);
	/** Whether an object lives in a package under the temporary folder (the only packages a render releases). */
	static bool IsTemporary(const UObject* Object);
	/** Whether the plug-in placed every job of the queue: registered as its own, or rendering a temporary sequence. */
	static bool HoldsOnlyPluginJobs(const UMoviePipelineQueue& Queue);
	/** Drops the standalone flag of each temporary package and marks it as garbage; any other package is kept. */
	static void ReleasePackages(const TArray<UObject*>& Packages);
};
