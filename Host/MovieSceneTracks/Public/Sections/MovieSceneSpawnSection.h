#pragma once

// UMovieSceneSpawnSection: says, over time, whether a spawnable binding's object exists.

#include "CoreMinimal.h"
#include "Sections/MovieSceneBoolSection.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

/** A spawn section: true while the object is spawned (its default is true). */
class MOVIESCENETRACKS_API UMovieSceneSpawnSection : public UMovieSceneBoolSection
{
	HOST_DECLARE_CLASS(UMovieSceneSpawnSection, UMovieSceneBoolSection)

public:
	UMovieSceneSpawnSection();
	~UMovieSceneSpawnSection() override;
};
