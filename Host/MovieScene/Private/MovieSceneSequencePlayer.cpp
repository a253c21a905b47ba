/*
 * Plays one sequence and holds its position as CurrentTickTime on the movie scene's tick grid.
 * InitializeForPlayback must come first: Play and SetPlaybackPosition do nothing until a non-null
 * sequence has been given. Positions arrive and leave at the display rate and are converted with
 * FFrameRate::TransformTime. Seeking clamps to the playback range and then evaluates. Stop tears
 * down and returns the cursor to the range start.
 */
#include "MovieSceneSequencePlayer.h"

#include "MovieScene.h"
#include "MovieSceneSequence.h"
#include "MovieSceneTimeHelpers.h"
#include "UObject/GarbageCollection.h"

UMovieSceneSequencePlayer::~UMovieSceneSequencePlayer() = default;

// Reports Sequence to the garbage collector so the sequence stays alive while this player holds
// it.
void UMovieSceneSequencePlayer::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UMovieSceneSequencePlayer* This = static_cast<UMovieSceneSequencePlayer*>(InThis);
	Collector.AddReferencedObject(This->Sequence);
}

void UMovieSceneSequencePlayer::InitializeForPlayback(UMovieSceneSequence* InSequence,
                                                      const FMovieSceneSequencePlaybackSettings& InSettings)
{
	Sequence = InSequence;
	PlaybackSettings = InSettings;
	// A null sequence leaves the player inert. The cursor resets to frame 0 and moves to the
	// range's inclusive start only when the range has a lower bound.
	bInitialized = InSequence != nullptr;
	bAtStart = true;
	CurrentTickTime = FFrameTime();
	const UMovieScene* MovieScene = InSequence ? InSequence->GetMovieScene() : nullptr;
	if (MovieScene && MovieScene->GetPlaybackRange().HasLowerBound())
	{
		CurrentTickTime = UE::MovieScene::DiscreteInclusiveLower(MovieScene->GetPlaybackRange());
	}
}

void UMovieSceneSequencePlayer::Play()
{
	if (!bInitialized)
	{
		return;
	}
	bPlaying = true;
	EvaluateAt(CurrentTickTime);
}

void UMovieSceneSequencePlayer::Pause()
{
	bPlaying = false;
}

// Unlike Play, Stop runs without checking bInitialized. With no lower bound, CurrentTickTime keeps
// its old value.
void UMovieSceneSequencePlayer::Stop()
{
	bPlaying = false;
	bAtStart = true;
	TearDown();
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (MovieScene && MovieScene->GetPlaybackRange().HasLowerBound())
	{
		CurrentTickTime = UE::MovieScene::DiscreteInclusiveLower(MovieScene->GetPlaybackRange());
	}
}

void UMovieSceneSequencePlayer::SetPlaybackPosition(FMovieSceneSequencePlaybackParams PlaybackParams)
{
	if (!bInitialized)
	{
		return;
	}
	const FFrameRate DisplayRate = GetFrameRate();
	FFrameTime DisplayTime = PlaybackParams.Frame;
	if (PlaybackParams.PositionType == EMovieScenePositionType::Time)
	{
		// Seconds count from the start of the playback range.
		DisplayTime = GetStartTime().Time + DisplayRate.AsFrameTime(PlaybackParams.Time);
	}
	UpdatePosition(DisplayTime);
}

void UMovieSceneSequencePlayer::UpdatePosition(FFrameTime DisplayTime)
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene)
	{
		return;
	}
	// For example, display frame 10 at 30/1 becomes tick 8000 on a 24000/1 grid. With the range
	// [0, 24000), display frame 45 (tick 36000) clamps to 23999.
	FFrameTime TickTime =
	    FFrameRate::TransformTime(DisplayTime, MovieScene->GetDisplayRate(), MovieScene->GetTickResolution());
	// Positions outside the playback range are held at its first or last frame.
	const TRange<FFrameNumber> Range = MovieScene->GetPlaybackRange();
	if (Range.HasLowerBound())
	{
		const FFrameTime First(UE::MovieScene::DiscreteInclusiveLower(Range));
		TickTime = TickTime < First ? First : TickTime;
	}
	if (Range.HasUpperBound())
	{
		const FFrameTime Last(UE::MovieScene::DiscreteExclusiveUpper(Range) - 1);
		TickTime = TickTime > Last ? Last : TickTime;
	}
	CurrentTickTime = TickTime;
	// bAtStart is cleared even when the clamp lands on the first frame.
	bAtStart = false;
	EvaluateAt(CurrentTickTime);
}

FFrameRate UMovieSceneSequencePlayer::GetFrameRate() const
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	// Without a movie scene, the rate falls back to 30/1.
	return MovieScene ? MovieScene->GetDisplayRate() : FFrameRate(30, 1);
}

FQualifiedFrameTime UMovieSceneSequencePlayer::GetCurrentTime() const
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene)
	{
		return FQualifiedFrameTime(FFrameTime(), GetFrameRate());
	}
	return FQualifiedFrameTime(
	    FFrameRate::TransformTime(CurrentTickTime, MovieScene->GetTickResolution(), MovieScene->GetDisplayRate()),
	    MovieScene->GetDisplayRate());
}

FQualifiedFrameTime UMovieSceneSequencePlayer::GetStartTime() const
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene || !MovieScene->GetPlaybackRange().HasLowerBound())
	{
		return FQualifiedFrameTime(FFrameTime(), GetFrameRate());
	}
	const FFrameTime Start = UE::MovieScene::DiscreteInclusiveLower(MovieScene->GetPlaybackRange());
	return FQualifiedFrameTime(
	    FFrameRate::TransformTime(Start, MovieScene->GetTickResolution(), MovieScene->GetDisplayRate()),
	    MovieScene->GetDisplayRate());
}

FQualifiedFrameTime UMovieSceneSequencePlayer::GetEndTime() const
{
	const UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene || !MovieScene->GetPlaybackRange().HasUpperBound())
	{
		// With no upper bound, the end equals the start, so GetFrameDuration returns 0.
		return GetStartTime();
	}
	const FFrameTime End = UE::MovieScene::DiscreteExclusiveUpper(MovieScene->GetPlaybackRange());
	return FQualifiedFrameTime(
	    FFrameRate::TransformTime(End, MovieScene->GetTickResolution(), MovieScene->GetDisplayRate()),
	    MovieScene->GetDisplayRate());
}

int32 UMovieSceneSequencePlayer::GetFrameDuration() const
{
	// Both ends are floored to whole display frames. For example, [0, 24000) at 24000/1 shown at
	// 30/1 gives 30 - 0 = 30.
	return GetEndTime().Time.FloorToFrame().Value - GetStartTime().Time.FloorToFrame().Value;
}
