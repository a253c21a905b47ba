#pragma once

// UMovieSceneSequencePlayer: plays a sequence: a position in its playback range, play, pause and stop,
// and jumps. Moving the position evaluates the sequence at the new time (see the level sequence player).

#include "CoreMinimal.h"
#include "Misc/FrameRate.h"
#include "Misc/QualifiedFrameTime.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

class UMovieSceneSequence;

/** How a player plays. */
struct FMovieSceneSequencePlaybackSettings
{
	bool bAutoPlay = false;
	float PlayRate = 1.0f;
	/** Whether stopping puts back what the sequence changed (spawned objects are destroyed either way). */
	bool bRestoreState = false;
	bool bPauseAtEnd = false;
};

/** How a new position is reached. */
enum class EUpdatePositionMethod : uint8
{
	Play,
	Jump,
	Scrub,
};

/** Which field of the playback parameters holds the position. */
enum class EMovieScenePositionType : uint8
{
	Frame,
	Time,
};

/** A position to move to: a frame time in the display rate, or seconds from the playback start. */
struct FMovieSceneSequencePlaybackParams
{
	FMovieSceneSequencePlaybackParams() = default;
	FMovieSceneSequencePlaybackParams(FFrameTime InFrame, EUpdatePositionMethod InMethod)
	    : Frame(InFrame), PositionType(EMovieScenePositionType::Frame), UpdateMethod(InMethod)
	{
	}
	FMovieSceneSequencePlaybackParams(float InTime, EUpdatePositionMethod InMethod)
	    : Time(InTime), PositionType(EMovieScenePositionType::Time), UpdateMethod(InMethod)
	{
	}

	FFrameTime Frame;
	float Time = 0.0f;
	EMovieScenePositionType PositionType = EMovieScenePositionType::Frame;
	EUpdatePositionMethod UpdateMethod = EUpdatePositionMethod::Jump;
};

/** Plays a sequence; subclasses evaluate it in their world. */
class MOVIESCENE_API UMovieSceneSequencePlayer : public UObject
{
	HOST_DECLARE_CLASS(UMovieSceneSequencePlayer, UObject)

public:
	UMovieSceneSequencePlayer() = default;
	~UMovieSceneSequencePlayer() override;

	/** Starts playing from the current position (the position is evaluated at once). */
	void Play();
	void Pause();
	/** Stops, goes back to the start and tears down what the evaluation made. */
	void Stop();
	bool IsPlaying() const { return bPlaying; }
	bool IsPaused() const { return !bPlaying && bInitialized && !bAtStart; }

	/** Moves to a position (clamped into the playback range) and evaluates the sequence there. */
	void SetPlaybackPosition(FMovieSceneSequencePlaybackParams PlaybackParams);
	/** The current position in the display rate. */
	FQualifiedFrameTime GetCurrentTime() const;
	/** The first frame of the playback range in the display rate. */
	FQualifiedFrameTime GetStartTime() const;
	/** The first frame after the playback range in the display rate. */
	FQualifiedFrameTime GetEndTime() const;
	/** The number of display frames in the playback range. */
	int32 GetFrameDuration() const;
	/** The display rate. */
	FFrameRate GetFrameRate() const;
	UMovieSceneSequence* GetSequence() const { return Sequence; }
	const FMovieSceneSequencePlaybackSettings& GetPlaybackSettings() const { return PlaybackSettings; }

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	/** Takes a sequence to play; the position goes to the playback start. */
	void InitializeForPlayback(UMovieSceneSequence* InSequence, const FMovieSceneSequencePlaybackSettings& InSettings);
	/** Evaluates the sequence at a time in tick resolution. */
	virtual void EvaluateAt(FFrameTime TickTime) {}
	/** Undoes what the evaluations made (spawned objects). */
	virtual void TearDown() {}

private:
	void UpdatePosition(FFrameTime DisplayTime);

	TObjectPtr<UMovieSceneSequence> Sequence;
	FMovieSceneSequencePlaybackSettings PlaybackSettings;
	/** The current position in tick resolution. */
	FFrameTime CurrentTickTime;
	bool bPlaying = false;
	bool bInitialized = false;
	bool bAtStart = true;
};
