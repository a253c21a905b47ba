#pragma once

// UMovieSceneCameraCutSection: over its range, the view is the camera of its camera binding.

#include "CoreMinimal.h"
#include "MovieSceneObjectBindingID.h"
#include "MovieSceneSection.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

/** A camera cut: a range of frames and the binding of the camera that shows them. */
class MOVIESCENETRACKS_API UMovieSceneCameraCutSection : public UMovieSceneSection
{
	HOST_DECLARE_CLASS(UMovieSceneCameraCutSection, UMovieSceneSection)

public:
	UMovieSceneCameraCutSection() = default;
	~UMovieSceneCameraCutSection() override;

	const FMovieSceneObjectBindingID& GetCameraBindingID() const { return CameraBindingID; }
	void SetCameraBindingID(const FMovieSceneObjectBindingID& InCameraBindingID);

private:
	friend struct FHostMovieSceneTracksReflection;

	FMovieSceneObjectBindingID CameraBindingID;
};
