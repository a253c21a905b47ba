// Playing a job's level sequence for the render: a level sequence player in the editor world, moved to
// each frame, gives the camera of the camera cut there.

#include "Host/HostMoviePipelineSequenceEvaluator.h"

#include "Camera/CameraComponent.h"
#include "CineCameraComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "LevelSequencePlayer.h"
#include "MoviePipelineQueue.h"
#include "MovieScene.h"
#include "Templates/Casts.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace
{
	// Plays the sequence through a level sequence player in the given world. The player is held
	// strongly so it stays alive for the whole render, and the actor weakly because the world owns
	// it and may already have removed it.
	class FHostLevelSequenceEvaluator final : public FHostMoviePipelineSequenceEvaluator
	{
	public:
		~FHostLevelSequenceEvaluator() override
		{
			// The spawned cameras and the sequence's actor leave the level with the job.
			if (ULevelSequencePlayer* ThePlayer = Player.Get())
			{
				ThePlayer->Stop();
			}
			// Actor is a weak pointer, so Get gives null when the actor is already gone, and then
			// there is nothing to destroy.
			if (ALevelSequenceActor* TheActor = Actor.Get())
			{
				TheActor->Destroy();
			}
		}

		// Both ends are read from the player and floored to whole frames at the player's own rate,
		// so a time of 10.5 frames gives 10. Player is dereferenced unchecked, so it must still be
		// set.
		void GetPlaybackRange(int32& OutStart, int32& OutEnd) const override
		{
			OutStart = Player->GetStartTime().Time.FloorToFrame().Value;
			OutEnd = Player->GetEndTime().Time.FloorToFrame().Value;
		}

		// The rate is the same one that GetPlaybackRange's frames are counted in, so a job can
		// turn frame numbers into seconds with it.
		void GetDisplayRate(int32& OutNumerator, int32& OutDenominator) const override
		{
			const FFrameRate Rate = Player->GetFrameRate();
			OutNumerator = Rate.Numerator;
			OutDenominator = Rate.Denominator;
		}

		FString GetSequenceName() const override { return SequenceName; }

		// Jumps the player to DisplayFrame, which evaluates the sequence there, and then asks the
		// player which camera component is active. Each call moves the shared player, so calls for
		// different frames must not interleave.
		bool EvaluateCamera(int32 DisplayFrame, FHostMoviePipelineCameraSample& OutCamera, FString& OutError) override
		{
			ULevelSequencePlayer* ThePlayer = Player.Get();
			if (!ThePlayer)
			{
				OutError = FString::Printf(TEXT("The level sequence '%s' stopped playing."), *SequenceName);
				return false;
			}
			ThePlayer->SetPlaybackPosition(
			    FMovieSceneSequencePlaybackParams(FFrameTime(FFrameNumber(DisplayFrame)), EUpdatePositionMethod::Jump));
			UCameraComponent* Camera = ThePlayer->GetActiveCameraComponent();
			// A frame outside every camera cut has no active camera; this fails the frame rather
			// than rendering from a default view.
			if (!Camera)
			{
				OutError = FString::Printf(TEXT("No camera cut of the level sequence '%s' covers frame %d."),
				                           *SequenceName, DisplayFrame);
				return false;
			}
			OutCamera.Location = Camera->GetComponentLocation();
			OutCamera.Rotation = Camera->GetComponentRotation();
			// A cine camera's horizontal field of view is computed from its filmback and focal
			// length. A plain camera's FieldOfView is already horizontal in degrees.
			const UCineCameraComponent* Cine = Cast<UCineCameraComponent>(Camera);
			OutCamera.HorizontalFOVDegrees = Cine ? Cine->GetHorizontalFieldOfView() : Camera->FieldOfView;
			const FPostProcessSettings& PostProcess = Camera->PostProcessSettings;
			// The bias counts only when the override flag is set, and it is scaled by the blend
			// weight clamped to [0, 1]. A bias of 2 with weight 0.5 gives 1 stop, and with weight
			// 1.5 it gives 2 stops.
			OutCamera.ExposureBiasStops =
			    PostProcess.bOverride_AutoExposureBias
			        ? PostProcess.AutoExposureBias * FMath::Clamp(Camera->PostProcessBlendWeight, 0.0f, 1.0f)
			        : 0.0f;
			const AActor* Owner = Camera->GetOwner();
			// The actor's editor label is preferred. A component without an owner falls back to
			// its object name.
			OutCamera.CameraName = Owner ? Owner->GetActorLabel() : Camera->GetName();
			return true;
		}

		TStrongObjectPtr<ULevelSequencePlayer> Player;
		TWeakObjectPtr<ALevelSequenceActor> Actor;
		FString SequenceName;
	};
} // namespace

// Checks run in order: the job names a sequence, the sequence loads and has a movie scene, its
// playback range is bounded, and a player can be created. The first check that fails sets OutError
// and yields null.
TSharedPtr<FHostMoviePipelineSequenceEvaluator>
FHostMoviePipelineSequenceEvaluator::Create(UMoviePipelineExecutorJob* Job, UWorld* World, FString& OutError)
{
	if (!Job || !Job->Sequence.IsValid())
	{
		OutError = FString::Printf(TEXT("The job '%s' names no level sequence."), Job ? *Job->JobName : TEXT(""));
		return nullptr;
	}
	ULevelSequence* Sequence = Cast<ULevelSequence>(Job->Sequence.TryLoad());
	if (!Sequence || !Sequence->GetMovieScene())
	{
		OutError = FString::Printf(TEXT("Could not load the level sequence '%s'."), *Job->Sequence.ToString());
		return nullptr;
	}
	const TRange<FFrameNumber> Range = Sequence->GetMovieScene()->GetPlaybackRange();
	// An unbounded range has no first or last frame to render, so it is rejected here before any
	// actor is spawned.
	if (!Range.HasLowerBound() || !Range.HasUpperBound())
	{
		OutError = FString::Printf(TEXT("The level sequence '%s' has an open playback range."), *Sequence->GetName());
		return nullptr;
	}
	TSharedPtr<FHostLevelSequenceEvaluator> Evaluator = MakeShared<FHostLevelSequenceEvaluator>();
	ALevelSequenceActor* Actor = nullptr;
	// CreateLevelSequencePlayer spawns a sequence actor into World and hands it back through
	// Actor, so the actor is known even when no player comes back.
	Evaluator->Player.Reset(
	    ULevelSequencePlayer::CreateLevelSequencePlayer(World, Sequence, FMovieSceneSequencePlaybackSettings(), Actor));
	// Actor is stored before the null check. On failure the evaluator is released on return, and
	// its destructor destroys any actor that was spawned.
	Evaluator->Actor = Actor;
	Evaluator->SequenceName = Sequence->GetName();
	if (!Evaluator->Player)
	{
		OutError = FString::Printf(TEXT("Could not play the level sequence '%s' in the level."), *Sequence->GetName());
		return nullptr;
	}
	return Evaluator;
}
