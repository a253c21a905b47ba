#pragma once

// FMovieSceneSequenceID: which sequence of a hierarchy a binding lives in (the root is 0).

#include "CoreMinimal.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

/** The identifier of a sequence within its root sequence's hierarchy. */
struct FMovieSceneSequenceID
{
	FMovieSceneSequenceID() = default;
	explicit FMovieSceneSequenceID(uint32 InValue) : Value(InValue) {}

	uint32 GetInternalValue() const { return Value; }

	friend bool operator==(FMovieSceneSequenceID A, FMovieSceneSequenceID B) { return A.Value == B.Value; }
	friend bool operator!=(FMovieSceneSequenceID A, FMovieSceneSequenceID B) { return A.Value != B.Value; }
	friend uint32 GetTypeHash(FMovieSceneSequenceID In) { return In.Value; }

private:
	uint32 Value = 0;
};

namespace MovieSceneSequenceID
{
	/** The root sequence. */
	inline const FMovieSceneSequenceID Root(0u);
} // namespace MovieSceneSequenceID
