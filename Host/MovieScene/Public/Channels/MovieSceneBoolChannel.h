#pragma once

// FMovieSceneBoolChannel: a stepped curve of true/false keys, with a default.

#include "CoreMinimal.h"
#include "Channels/MovieSceneDoubleChannel.h"

/** A boolean curve: each key holds until the next. */
struct MOVIESCENE_API FMovieSceneBoolChannel
{
	TMovieSceneChannelData<bool> GetData() { return TMovieSceneChannelData<bool>(&Times, &Values); }
	TArrayView<const FFrameNumber> GetTimes() const { return TArrayView<const FFrameNumber>(Times); }
	int32 GetNumKeys() const { return Times.Num(); }

	/** The last key at or before Time (the first key before any), else the default; false with neither. */
	bool Evaluate(FFrameTime Time, bool& OutValue) const;

	void SetDefault(bool bInDefaultValue)
	{
		DefaultValue = bInDefaultValue;
		bHasDefaultValue = true;
	}
	TOptional<bool> GetDefault() const { return bHasDefaultValue ? TOptional<bool>(DefaultValue) : TOptional<bool>(); }
	void RemoveDefault() { bHasDefaultValue = false; }

	TArray<FFrameNumber> Times;
	TArray<bool> Values;
	bool DefaultValue = false;
	bool bHasDefaultValue = false;
};
