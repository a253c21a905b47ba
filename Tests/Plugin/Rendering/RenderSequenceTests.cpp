// The one-frame level sequence of a marker's panorama job: its camera, its tracks and its one-frame range.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "RenderTestSupport.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"
#include "UObject/Package.h"

namespace
{
	using namespace OstraRenderTest;

	TEST_F(RenderTest, AMarkerSequenceSpawnsTheMarkersCameraLookingAlongYForOneFrame)
	{
		AOstraCaptureMarker* Marker = PlaceMarker(FVector(120, -340, 160), TEXT("Hall"));
		Marker->SetActorRotation(FRotator(10, 45, 0)); // the panorama ignores the marker's rotation
		Marker->RenderSettings.ExposureBias = 1.5f;
		UCineCameraComponent* MarkerCamera = Marker->GetCaptureCamera();
		MarkerCamera->SetCurrentFocalLength(18.0f);
		MarkerCamera->CurrentAperture = 5.6f;
		MarkerCamera->FocusSettings.ManualFocusDistance = 420.0f;

		// Both formats are built from the same marker, so only the exposure overrides checked
		// below may differ between them.
		for (const EOstraExportFormat Format : {EOstraExportFormat::Jpg, EOstraExportFormat::Exr})
		{
			ULevelSequence* Sequence = FOstraRenderManager::BuildMarkerSequence(Marker, Format);
			ASSERT_NE(Sequence, nullptr);
			// The package name carries the marker's name, "Hall", after the OstraSeq_ prefix.
			EXPECT_TRUE(Sequence->GetOutermost()->GetName().StartsWith(TEXT("/Game/OstraPlugin/Temp/OstraSeq_Hall_")));
			EXPECT_TRUE(Sequence->HasAllFlags(RF_Public | RF_Standalone | RF_Transactional));
			UMovieScene* Scene = Sequence->GetMovieScene();
			// Eight hundred ticks is one display frame when the tick rate is 24000 and the display
			// rate is 30, as the next test works out.
			EXPECT_EQ(Scene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(800)));

			ASSERT_EQ(Scene->GetSpawnableCount(), 1);
			const FMovieSceneSpawnable& Spawnable = Scene->GetSpawnable(0);
			EXPECT_EQ(Spawnable.GetName(), TEXT("OstraPanoCam"));
			const ACineCameraActor* Template = Cast<ACineCameraActor>(Spawnable.GetObjectTemplate());
			ASSERT_NE(Template, nullptr);
			// The camera template copies the marker's location, but its rotation stays zero even
			// though the marker is turned (10, 45, 0).
			EXPECT_TRUE(Template->GetActorLocation().Equals(FVector(120, -340, 160)));
			EXPECT_TRUE(Template->GetActorRotation().IsNearlyZero());
			const UCineCameraComponent* Camera = Template->GetCineCameraComponent();
			EXPECT_EQ(Camera->CurrentFocalLength, 18.0f);
			EXPECT_EQ(Camera->CurrentAperture, 5.6f);
			EXPECT_EQ(Camera->FocusSettings.ManualFocusDistance, 420.0f);
			const FPostProcessSettings& Post = Camera->PostProcessSettings;
			// The exposure bias of 1.5 comes from the marker's RenderSettings, not from its
			// camera.
			EXPECT_TRUE(Post.bOverride_AutoExposureBias && Post.AutoExposureBias == 1.5f);
			EXPECT_TRUE(Post.bOverride_AutoExposureMethod && Post.AutoExposureMethod == AEM_Histogram);
			EXPECT_TRUE(Post.bOverride_AutoExposureApplyPhysicalCameraExposure &&
			            !Post.AutoExposureApplyPhysicalCameraExposure);
			// Only the float formats switch local exposure off.
			const bool bFloat = Format != EOstraExportFormat::Jpg;
			EXPECT_EQ(bool(Post.bOverride_LocalExposureHighlightContrastScale), bFloat);
			EXPECT_EQ(bool(Post.bOverride_MotionBlurTargetFPS), bFloat);

			const FGuid Binding = Spawnable.GetGuid();
			const UMovieSceneSpawnTrack* Spawn = Scene->FindTrack<UMovieSceneSpawnTrack>(Binding);
			ASSERT_TRUE(Spawn && Spawn->GetAllSections().Num() == 1);
			const UMovieSceneSpawnSection* SpawnSection = Cast<UMovieSceneSpawnSection>(Spawn->GetAllSections()[0]);
			// The spawn channel defaults to true over an unbounded range, so the camera exists for
			// the whole sequence.
			EXPECT_EQ(SpawnSection->GetChannel().GetDefault(), TOptional<bool>(true));
			EXPECT_EQ(SpawnSection->GetRange(), TRange<FFrameNumber>::All());

			const UMovieScene3DTransformTrack* Transform = Scene->FindTrack<UMovieScene3DTransformTrack>(Binding);
			ASSERT_TRUE(Transform && Transform->GetAllSections().Num() == 1);
			const TArrayView<FMovieSceneDoubleChannel*> Channels =
			    Transform->GetAllSections()[0]->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>();
			// At least six channels must exist, because the location and rotation channels checked
			// here come before the others.
			ASSERT_GE(Channels.Num(), 6);
			// Location comes first, then rotation. The 90 in the sixth channel turns the camera to
			// look along Y while the template itself stays unrotated.
			const double Expected[6] = {120.0, -340.0, 160.0, 0.0, 0.0, 90.0};
			for (int32 Index = 0; Index < 6; ++Index)
			{
				EXPECT_EQ(Channels[Index]->GetDefault(), TOptional<double>(Expected[Index])) << Index;
			}

			const UMovieSceneCameraCutTrack* Cuts = Cast<UMovieSceneCameraCutTrack>(Scene->GetCameraCutTrack());
			ASSERT_TRUE(Cuts && Cuts->GetAllSections().Num() == 1);
			const UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0]);
			// The single cut binds to the spawned camera and spans exactly the playback range.
			EXPECT_EQ(Cut->GetCameraBindingID().GetGuid(), Binding);
			EXPECT_EQ(Cut->GetRange(), Scene->GetPlaybackRange());
		}
		// A null marker gives no sequence.
		EXPECT_EQ(FOstraRenderManager::BuildMarkerSequence(nullptr, EOstraExportFormat::Jpg), nullptr);
	}

	// The length is the tick rate divided by the display rate, rounded down. For example, 24000 /
	// (30000/1001) = 800.8 gives 800, and 1000/3 = 333.3 gives 333.
	TEST_F(RenderTest, OneFrameIsOneDisplayFrameInTicksRoundedDown)
	{
		const struct
		{
			FFrameRate Tick;
			FFrameRate Display;
			int32 Length;
		} Cases[] = {
		    {FFrameRate(24000, 1), FFrameRate(30, 1), 800},
		    {FFrameRate(30, 1), FFrameRate(30, 1), 1},
		    {FFrameRate(24000, 1), FFrameRate(30000, 1001), 800},
		    {FFrameRate(1000, 1), FFrameRate(3, 1), 333},
		};
		for (const auto& Case : Cases)
		{
			// A new scene for each case means the rates set here are the only ones in effect.
			UMovieScene* Scene = NewObject<UMovieScene>(GetTransientPackage());
			Scene->SetTickResolutionDirectly(Case.Tick);
			Scene->SetDisplayRate(Case.Display);
			FOstraMarkerSequences::SetOneFramePlaybackRange(*Scene);
			EXPECT_EQ(Scene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(Case.Length)))
			    << Case.Length;
		}
	}
} // namespace
