#pragma once

// UMovieScene3DTransformTrack: the transform sections of a bound object.

#include "CoreMinimal.h"
#include "MovieSceneTrack.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

/** Where a bound object is, over time. */
class MOVIESCENETRACKS_API UMovieScene3DTransformTrack : public UMovieSceneTrack
{
	HOST_DECLARE_CLASS(UMovieScene3DTransformTrack, UMovieSceneTrack)

public:
	UMovieScene3DTransformTrack() = default;
	~UMovieScene3DTransformTrack() override;

	bool SupportsMultipleRows() const override { return true; }

protected:
	UClass* GetSectionClass() const override;
};
