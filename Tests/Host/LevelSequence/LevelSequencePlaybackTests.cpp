// Playing a level sequence in a world: spawnable cameras appear and disappear with their spawn
// track, bound actors follow their transform tracks, and the camera cut names the camera in view.

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Host/HostObjects.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "LevelSequencePlayer.h"
#include "MovieScene.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	/**
	 * A 250-frame sequence at 24 fps (tick 24000): a possessed level camera "Wide" in view for [0, 100),
	 * a spawned cine camera "Dolly" that exists for [100, 250), moves from x 0 to x 1000 over
	 * [100, 200) and is in view for [100, 250).
	 */
	class FPlaybackTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The world's package is made without a name. WideCamera is placed at a fixed spot
			// that the end of the first test checks is unchanged.
			World = NewObject<UWorld>(CreatePackage(nullptr));
			WideCamera = World->SpawnActor<ACameraActor>(FVector(0, -500, 100), FRotator::ZeroRotator);

			Package = CreatePackage(TEXT("/Game/Tests/Playback"));
			Sequence = NewObject<ULevelSequence>(Package, TEXT("Playback"));
			Sequence->Initialize();
			MovieScene = Sequence->GetMovieScene();
			MovieScene->SetDisplayRate(FFrameRate(24, 1));
			// The playback range is in ticks, not display frames, so the half-open range is [0,
			// 250000).
			MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(Ticks(250))));

			WideGuid = MovieScene->AddPossessable(TEXT("Wide"), ACameraActor::StaticClass());
			// The possessable is bound to the actor already spawned in World, and World is the
			// context in which it resolves.
			Sequence->BindPossessableObject(WideGuid, *WideCamera, World);

			// The template's outer is the movie scene. Every lens setting set on it is checked
			// again on the spawned copy.
			ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene);
			UCineCameraComponent* Lens = Template->GetCineCameraComponent();
			Lens->SetCurrentFocalLength(50.0f);
			Lens->FocusSettings.FocusMethod = ECameraFocusMethod::Tracking;
			Lens->FocusSettings.ManualFocusDistance = 321.0f;
			Lens->FocusSettings.TrackingFocusSettings.RelativeOffset = FVector(1, 2, 3);
			Lens->PostProcessSettings.bOverride_AutoExposureBias = true;
			Lens->PostProcessSettings.AutoExposureBias = -1.5f;
			Lens->PostProcessBlendWeight = 0.5f;
			DollyGuid = MovieScene->AddSpawnable(TEXT("Dolly"), *Template);
			UMovieSceneSpawnTrack* SpawnTrack = MovieScene->AddTrack<UMovieSceneSpawnTrack>(DollyGuid);
			UMovieSceneSpawnSection* Spawn = Cast<UMovieSceneSpawnSection>(SpawnTrack->CreateNewSection());
			// The spawn section covers display frames [100, 250), converted to ticks.
			Spawn->SetRange(TRange<FFrameNumber>(FFrameNumber(Ticks(100)), FFrameNumber(Ticks(250))));
			SpawnTrack->AddSection(*Spawn);

			UMovieScene3DTransformTrack* Move = MovieScene->AddTrack<UMovieScene3DTransformTrack>(DollyGuid);
			UMovieScene3DTransformSection* Section = Cast<UMovieScene3DTransformSection>(Move->CreateNewSection());
			TArrayView<FMovieSceneDoubleChannel*> Channels =
			    Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>();
			// Linear keys at display frames 100 and 200 give X = 1000 * (frame - 100) / 100
			// between them, so frame 150 gives 500. Past frame 200, X holds 1000.
			Channels[0]->AddLinearKey(FFrameNumber(Ticks(100)), 0.0);
			Channels[0]->AddLinearKey(FFrameNumber(Ticks(200)), 1000.0);
			Channels[2]->SetDefault(150.0);
			Channels[5]->SetDefault(90.0);
			Move->AddSection(*Section);

			UMovieSceneCameraCutTrack* Cuts = Cast<UMovieSceneCameraCutTrack>(
			    MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
			Cuts->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(WideGuid), FFrameNumber(0));
			// Adding the second cut ends the first at Dolly's start. Wide is in view for [0, 100),
			// and Dolly from 100 to the end of the playback range.
			Cuts->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(DollyGuid), FFrameNumber(Ticks(100)));
		}
		void TearDown() override
		{
			// Both packages are marked as garbage before one collection, releasing the sequence,
			// the world and the spawned actors between tests.
			Package->MarkAsGarbage();
			World->GetOutermost()->MarkAsGarbage();
			FHostObjects::CollectGarbage();
		}

		// A new level sequence ticks at 24000 per second, and the display rate here is 24 fps, so
		// one display frame is 1000 ticks.
		static int32 Ticks(int32 DisplayFrame) { return DisplayFrame * 1000; }

		int32 CountCineCameras() const
		{
			int32 Count = 0;
			// The only cine camera that can be in World is the spawned Dolly, because the
			// template's outer is the movie scene, not the world.
			for (TActorIterator<ACineCameraActor> It(World); It; ++It)
			{
				++Count;
			}
			return Count;
		}

		void JumpTo(ULevelSequencePlayer* Player, int32 DisplayFrame)
		{
			// The player's positions are in display frames, and Jump evaluates the sequence at
			// that single time.
			Player->SetPlaybackPosition(
			    FMovieSceneSequencePlaybackParams(FFrameTime(DisplayFrame), EUpdatePositionMethod::Jump));
		}

		UWorld* World = nullptr;
		UPackage* Package = nullptr;
		ACameraActor* WideCamera = nullptr;
		ULevelSequence* Sequence = nullptr;
		UMovieScene* MovieScene = nullptr;
		FGuid WideGuid;
		FGuid DollyGuid;
	};
} // namespace

TEST_F(FPlaybackTest, EvaluationSpawnsPlacesAndCutsBetweenCameras)
{
	ALevelSequenceActor* SequenceActor = nullptr;
	ULevelSequencePlayer* Player = ULevelSequencePlayer::CreateLevelSequencePlayer(
	    World, Sequence, FMovieSceneSequencePlaybackSettings(), SequenceActor);
	ASSERT_NE(Player, nullptr);
	ASSERT_NE(SequenceActor, nullptr);
	EXPECT_EQ(SequenceActor->GetSequence(), Sequence);
	// The duration is reported in display frames: 250, not 250000.
	EXPECT_EQ(Player->GetFrameDuration(), 250);

	// Frame 99 is the last frame before both the spawn range and Dolly's cut.
	JumpTo(Player, 99);
	EXPECT_EQ(CountCineCameras(), 0);
	EXPECT_EQ(Player->GetActiveCameraComponent(), WideCamera->GetCameraComponent());

	// The cut's start frame belongs to the new cut; the spawnable appears with it.
	JumpTo(Player, 100);
	ASSERT_EQ(CountCineCameras(), 1);
	ACineCameraActor* Dolly = *TActorIterator<ACineCameraActor>(World);
	EXPECT_EQ(Player->GetActiveCameraComponent(), Dolly->GetCameraComponent());
	// A spawned actor is transient and carries the spawnable's name as its label.
	EXPECT_TRUE(Dolly->HasAnyFlags(RF_Transient));
	EXPECT_EQ(Dolly->GetActorLabel(), TEXT("Dolly"));
	// The spawned camera has the template's whole lens: focus and post-process settings too.
	const UCineCameraComponent* Lens = Dolly->GetCineCameraComponent();
	EXPECT_FLOAT_EQ(Lens->CurrentFocalLength, 50.0f);
	EXPECT_EQ(Lens->FocusSettings.FocusMethod, ECameraFocusMethod::Tracking);
	EXPECT_FLOAT_EQ(Lens->FocusSettings.ManualFocusDistance, 321.0f);
	EXPECT_EQ(Lens->FocusSettings.TrackingFocusSettings.RelativeOffset, FVector(1, 2, 3));
	EXPECT_TRUE(Lens->PostProcessSettings.bOverride_AutoExposureBias);
	EXPECT_FLOAT_EQ(Lens->PostProcessSettings.AutoExposureBias, -1.5f);
	EXPECT_FLOAT_EQ(Lens->PostProcessBlendWeight, 0.5f);
	// At frame 100, X is at its first key, 0. Z and yaw have no keys and come from their channel
	// defaults.
	EXPECT_TRUE(Dolly->GetActorLocation().Equals(FVector(0, 0, 150), 1e-6));
	EXPECT_NEAR(Dolly->GetActorRotation().Yaw, 90.0, 1e-6);

	JumpTo(Player, 150);
	EXPECT_EQ(*TActorIterator<ACineCameraActor>(World), Dolly);
	// The same actor is still there at frame 150, moved to X 500.
	EXPECT_TRUE(Dolly->GetActorLocation().Equals(FVector(500, 0, 150), 1e-6));
	EXPECT_EQ(Player->GetBoundObjects(UE::MovieScene::FRelativeObjectBindingID(DollyGuid)), TArray<UObject*>{Dolly});

	// A position past the half-open playback range is held on its last frame.
	JumpTo(Player, 400);
	// The end of the range is exclusive, so a jump to 400 clamps to frame 249. That is past the
	// last key, so X holds 1000.
	EXPECT_EQ(Player->GetCurrentTime().Time.FloorToFrame().Value, 249);
	EXPECT_TRUE(Dolly->GetActorLocation().Equals(FVector(1000, 0, 150), 1e-6));

	// Going back before the spawn range destroys the spawned camera; the wide camera is in view again.
	JumpTo(Player, 10);
	EXPECT_EQ(CountCineCameras(), 0);
	EXPECT_EQ(Player->GetActiveCameraComponent(), WideCamera->GetCameraComponent());

	JumpTo(Player, 120);
	EXPECT_EQ(CountCineCameras(), 1);
	Player->Stop();
	// Stopping destroys the spawned camera and clears the active camera. The possessed camera has
	// no transform track, so it has not moved.
	EXPECT_EQ(CountCineCameras(), 0);
	EXPECT_EQ(Player->GetActiveCameraComponent(), nullptr);
	EXPECT_TRUE(WideCamera->GetActorLocation().Equals(FVector(0, -500, 100)));
}

TEST_F(FPlaybackTest, PositionsInSecondsCountFromThePlaybackStartAndCutsAreAnnounced)
{
	// The playback range now starts at display frame 50 rather than 0.
	MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(Ticks(50)), FFrameNumber(Ticks(250))));
	ALevelSequenceActor* SequenceActor = World->SpawnActor<ALevelSequenceActor>();
	SequenceActor->SetSequence(Sequence);
	// This time the player comes from a spawned sequence actor rather than
	// CreateLevelSequencePlayer.
	ULevelSequencePlayer* Player = SequenceActor->GetSequencePlayer();
	TArray<UCameraComponent*> Announced;
	// The lambda captures Announced by reference and records each camera passed to OnCameraCut.
	Player->OnCameraCut.AddLambda([&Announced](UCameraComponent* Camera) { Announced.Add(Camera); });

	EXPECT_EQ(Player->GetStartTime().Time.FloorToFrame().Value, 50);
	// The duration counts from the new start: 250 - 50 = 200.
	EXPECT_EQ(Player->GetFrameDuration(), 200);
	Player->Play();
	EXPECT_TRUE(Player->IsPlaying());
	// 2.5 seconds after frame 50 at 24 fps is frame 110.
	Player->SetPlaybackPosition(FMovieSceneSequencePlaybackParams(2.5f, EUpdatePositionMethod::Jump));
	EXPECT_EQ(Player->GetCurrentTime().Time.FloorToFrame().Value, 110);
	// Frame 50 is inside Wide's cut and frame 110 inside Dolly's, so by now two cameras have been
	// announced: Wide first, then the spawned Dolly's camera.
	ASSERT_EQ(Announced.Num(), 2);
	EXPECT_EQ(Announced[0], WideCamera->GetCameraComponent());
	EXPECT_NE(Announced[1], nullptr);
	EXPECT_NE(Announced[1], WideCamera->GetCameraComponent());
	// The same camera again announces nothing.
	Player->SetPlaybackPosition(FMovieSceneSequencePlaybackParams(FFrameTime(111), EUpdatePositionMethod::Play));
	EXPECT_EQ(Announced.Num(), 2);
}
