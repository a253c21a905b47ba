#pragma once

// UMovieSceneCameraCutTrack: the scene's camera cuts, which choose the camera the sequence is seen through.

#include "CoreMinimal.h"
#include "MovieSceneObjectBindingID.h"
#include "MovieSceneTrack.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

class UMovieSceneCameraCutSection;

/** The camera-cut track. */
class MOVIESCENETRACKS_API UMovieSceneCameraCutTrack : public UMovieSceneTrack
{
	HOST_DECLARE_CLASS(UMovieSceneCameraCutTrack, UMovieSceneTrack)

public:
	UMovieSceneCameraCutTrack() = default;
	~UMovieSceneCameraCutTrack() override;

	/**
	 * Adds a cut to CameraBindingID from StartTime to the start of the next cut (or the end of the
	 * playback range when none follows); a cut that ran past StartTime is shortened to end there.
	 */
	UMovieSceneCameraCutSection* AddNewCameraCut(const FMovieSceneObjectBindingID& CameraBindingID,
	                                             FFrameNumber StartTime);

protected:
	UClass* GetSectionClass() const override;
};
