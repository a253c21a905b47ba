#pragma once

// UMovieScene3DTransformSection: location, rotation and scale of a bound object as nine double
// channels: location X, Y, Z; rotation X (roll), Y (pitch), Z (yaw) in degrees; scale X, Y, Z.

#include "CoreMinimal.h"
#include "Channels/MovieSceneDoubleChannel.h"
#include "MovieSceneSection.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

/** A transform section. */
class MOVIESCENETRACKS_API UMovieScene3DTransformSection : public UMovieSceneSection
{
	HOST_DECLARE_CLASS(UMovieScene3DTransformSection, UMovieSceneSection)

public:
	UMovieScene3DTransformSection();
	~UMovieScene3DTransformSection() override;

	/**
	 * Host: the transform at Time from the channels; a channel without keys or default keeps the
	 * value in Base (so an unanimated part of the transform stays as the object has it).
	 */
	FTransform EvaluateTransform(FFrameTime Time, const FTransform& Base) const;

protected:
	void CacheChannelProxy(FMovieSceneChannelProxy& Proxy) override;

private:
	friend struct FHostMovieSceneTracksReflection;

	FMovieSceneDoubleChannel LocationX, LocationY, LocationZ;
	FMovieSceneDoubleChannel RotationX, RotationY, RotationZ;
	FMovieSceneDoubleChannel ScaleX, ScaleY, ScaleZ;
};
