#pragma once

// UMovieSceneSpawnTrack: the spawn sections of a spawnable binding.

#include "CoreMinimal.h"
#include "MovieSceneTrack.h"

#ifndef MOVIESCENETRACKS_API
#define MOVIESCENETRACKS_API
#endif

/** Whether a spawnable's object exists, over time. */
class MOVIESCENETRACKS_API UMovieSceneSpawnTrack : public UMovieSceneTrack
{
	HOST_DECLARE_CLASS(UMovieSceneSpawnTrack, UMovieSceneTrack)

public:
	UMovieSceneSpawnTrack() = default;
	~UMovieSceneSpawnTrack() override;

	const FGuid& GetObjectId() const { return ObjectGuid; }
	void SetObjectId(const FGuid& InGuid) { ObjectGuid = InGuid; }

protected:
	UClass* GetSectionClass() const override;

private:
	friend struct FHostMovieSceneTracksReflection;

	FGuid ObjectGuid;
};
