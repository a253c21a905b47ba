#pragma once

// UMovieSceneBoolSection: a section with one boolean channel.

#include "CoreMinimal.h"
#include "Channels/MovieSceneBoolChannel.h"
#include "MovieSceneSection.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

/** A section whose value is a stepped true/false curve. */
class MOVIESCENETRACKS_API UMovieSceneBoolSection : public UMovieSceneSection
{
	HOST_DECLARE_CLASS(UMovieSceneBoolSection, UMovieSceneSection)

public:
	UMovieSceneBoolSection() = default;
	~UMovieSceneBoolSection() override;

	FMovieSceneBoolChannel& GetChannel() { return BoolCurve; }
	const FMovieSceneBoolChannel& GetChannel() const { return BoolCurve; }

protected:
	void CacheChannelProxy(FMovieSceneChannelProxy& Proxy) override { Proxy.Add(BoolCurve); }

private:
	friend struct FHostMovieSceneTracksReflection;

	FMovieSceneBoolChannel BoolCurve;
};
