// The single-photo capture: photos rendered through the queue into one folder per marker, the refusals
// that touch nothing, a failed render reporting no photo, and the temporary sequences released afterwards.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Capture/Rendering/OstraSinglePhotoCapture.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "CineCameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/Engine.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostLogCapture.h"
#include "Host/HostLoop.h"
#include "Host/HostMaterials.h"
#include "Host/HostObjects.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostStaticMeshes.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Channels/MovieSceneDoubleChannel.h"
#include "CineCameraActor.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	const FIntPoint PhotoSize(32, 24);

	/** What the completion was called with, and how often. */
	struct FPhotoResult
	{
		int32 Calls = 0;
		TMap<FString, FString> Photos;
		bool bAnyPhoto = false;
	};

	class FSinglePhotoCaptureTest : public testing::Test
	{
	protected:
		static void SetUpTestSuite() { ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_RENDER_TEST_PLUGIN_DIR))); }

		void SetUp() override
		{
			Root = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                  TEXT("SinglePhoto"));
			FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("Project")));
			FHostConfig::ReloadFromDisk();
			FHostLoop::Reset();
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
			Subsystem = GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
			OutputFolder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraPhotos"));
			// A red block ahead of the markers along +X, a blue one behind them.
			Block(FVector(1000, 0, 0), FVector(1, 2, 2), FLinearColor(0.8f, 0.05f, 0.05f));
			Block(FVector(-1000, 0, 0), FVector(1, 40, 40), FLinearColor(0.05f, 0.05f, 0.8f));
		}

		void TearDown() override
		{
			FHostEditor::Shutdown();
			FHostObjects::CollectGarbage();
			IFileManager::Get().DeleteDirectory(*Root, false, true);
		}

		void Block(const FVector& Location, const FVector& Scale, const FLinearColor& Color)
		{
			AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
			Actor->SetActorScale3D(Scale);
			Actor->GetStaticMeshComponent()->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
			Actor->GetStaticMeshComponent()->SetMaterial(0, FHostMaterials::MakeColorMaterial(Actor, Color));
		}

		AOstraCaptureMarker* Marker(const FString& Name, const FRotator& Rotation = FRotator::ZeroRotator)
		{
			AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>(FVector::ZeroVector, Rotation);
			Marker->MarkerName = Name;
			return Marker;
		}

		void SaveLevel()
		{
			FString Error;
			ASSERT_TRUE(FHostSampleLevel::SaveEditorLevel(&Error)) << *Error;
		}

		/** Starts a capture; the completion fills Result. */
		bool Start(const TArray<AOstraCaptureMarker*>& Markers, FString& OutError, FPhotoResult& Result)
		{
			return FOstraSinglePhotoCapture::RenderMarkersAsync(
			    Markers, OutputFolder, PhotoSize, OutError,
			    [&Result](const TMap<FString, FString>& Photos, bool bAnyPhoto)
			    {
				    ++Result.Calls;
				    Result.Photos = Photos;
				    Result.bAnyPhoto = bAnyPhoto;
			    });
		}

		bool WaitForCompletion(const FPhotoResult& Result)
		{
			return FHostLoop::PumpUntil([&Result] { return Result.Calls > 0; }, 60.0);
		}

		/** The photo sequences still alive (not marked as garbage) in the temporary folder. */
		static int32 LiveTemporarySequences()
		{
			int32 Count = 0;
			for (TObjectIterator<ULevelSequence> It; It; ++It)
			{
				if (It->GetOutermost()->GetName().StartsWith(TEXT("/Game/OstraPlugin/Temp/OstraSinglePhotoSeq_")) &&
				    !It->GetOutermost()->IsGarbage())
				{
					++Count;
				}
			}
			return Count;
		}

		FString Root;
		FString OutputFolder;
		UWorld* World = nullptr;
		UMoviePipelineQueueEngineSubsystem* Subsystem = nullptr;
	};

	/** The share of a photo's pixels whose red channel clearly leads. */
	double RedShare(const FString& Path)
	{
		FImage Image;
		if (!FImageUtils::LoadImage(*Path, Image))
		{
			return -1.0;
		}
		Image.ChangeFormat(ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		int32 Red = 0;
		for (const FColor& Pixel : Image.AsBGRA8())
		{
			Red += Pixel.R > Pixel.G + 60 && Pixel.R > Pixel.B + 60 ? 1 : 0;
		}
		return double(Red) / double(Image.GetNumPixels());
	}
} // namespace

TEST_F(FSinglePhotoCaptureTest, EachMarkerGetsItsPhotoInAFolderOfItsOwn)
{
	AOstraCaptureMarker* Wide = Marker(TEXT("Wide"));
	AOstraCaptureMarker* Tele = Marker(TEXT("Tele"));
	Tele->GetCaptureCamera()->SetCurrentFocalLength(200.0f);
	// Raised 3 m and looking down at the block through the same long lens (placed level, then tilted).
	AOstraCaptureMarker* Tilted = Marker(TEXT("Tilted"));
	Tilted->SetActorLocationAndRotation(FVector(0, 0, 300), FRotator(-16.7, 0, 0));
	Tilted->GetCaptureCamera()->SetCurrentFocalLength(200.0f);
	AOstraCaptureMarker* Unnamed = Marker(FString());
	AOstraCaptureMarker* Behind = Marker(TEXT("../Behind"), FRotator(0, 180, 0));
	AOstraCaptureMarker* NoCamera = Marker(TEXT("NoCamera"));
	NoCamera->CaptureCamera = nullptr;
	AOstraCaptureMarker* Gone = Marker(TEXT("Gone"));
	SaveLevel();
	Gone->Destroy();
	// A photo left by an earlier render never reaches the new result.
	const FString WideFolder = FPaths::Combine(OutputFolder, TEXT("Wide"));
	IFileManager::Get().MakeDirectory(*WideFolder, true);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("old"), *FPaths::Combine(WideFolder, TEXT("a_old.jpeg"))));

	FHostLogCapture Log;
	FString Error;
	FPhotoResult Result;
	ASSERT_TRUE(Start({Wide, nullptr, Tele, Tilted, Unnamed, Gone, Behind, NoCamera}, Error, Result)) << *Error;
	EXPECT_TRUE(Log.HasMessage(TEXT("Submitted 5 single-photo render job(s)")));
	EXPECT_TRUE(Log.HasMessage(TEXT("Skipping NoCamera : could not build sequence.")));
	// One job per marker with a camera, each naming a sequence in its own package in the temporary folder:
	// a name from the level never leaves that folder or makes the package name invalid.
	const TArray<UMoviePipelineExecutorJob*> Jobs = Subsystem->GetQueue()->GetJobs();
	ASSERT_EQ(Jobs.Num(), 5);
	const TCHAR* SequencePrefixes[] = {TEXT("OstraSinglePhotoSeq_Wide_"), TEXT("OstraSinglePhotoSeq_Tele_"),
	                                   TEXT("OstraSinglePhotoSeq_Tilted_"), TEXT("OstraSinglePhotoSeq_Marker_"),
	                                   TEXT("OstraSinglePhotoSeq____Behind_")};
	for (int32 Index = 0; Index < Jobs.Num(); ++Index)
	{
		const FString Package = Jobs[Index]->Sequence.GetLongPackageName();
		const FString Leaf = Package.RightChop(FCString::Strlen(TEXT("/Game/OstraPlugin/Temp/")));
		EXPECT_TRUE(Package.StartsWith(TEXT("/Game/OstraPlugin/Temp/"))) << *Package;
		EXPECT_TRUE(Leaf.StartsWith(SequencePrefixes[Index])) << *Package;
		EXPECT_FALSE(Leaf.Contains(TEXT("/")) || Leaf.Contains(TEXT("."))) << *Package;
	}
	EXPECT_EQ(LiveTemporarySequences(), 5);
	ASSERT_TRUE(WaitForCompletion(Result));
	for (int32 Tick = 0; Tick < 5; ++Tick)
	{
		FHostLoop::Pump();
	}
	EXPECT_EQ(Result.Calls, 1);
	EXPECT_TRUE(Result.bAnyPhoto);

	// Keys by display name: the unnamed marker by its object name; the skipped marker is empty and the marker
	// being destroyed has no entry at all.
	const FString UnnamedKey = Unnamed->GetName();
	ASSERT_EQ(Result.Photos.Num(), 6);
	EXPECT_EQ(Result.Photos.FindRef(TEXT("NoCamera")), FString());
	const FString Full = FPaths::ConvertRelativePathToFull(OutputFolder);
	const struct
	{
		FString Key;
		FString Folder;
	} Cases[] = {
	    {TEXT("Wide"), TEXT("Wide")},
	    {TEXT("tele"), TEXT("Tele")},
	    {TEXT("Tilted"), TEXT("Tilted")},
	    {UnnamedKey, UnnamedKey},
	    // A name with separators names one folder below the output folder, never a climb out of it.
	    {TEXT("../Behind"), TEXT(".._Behind")},
	};
	TMap<FString, double> Red;
	for (const auto& Case : Cases)
	{
		const FString Photo = Result.Photos.FindRef(Case.Key);
		EXPECT_EQ(FPaths::GetPath(Photo), FPaths::Combine(Full, Case.Folder)) << *Case.Key;
		EXPECT_TRUE(FPaths::GetCleanFilename(Photo).StartsWith(TEXT("photo."))) << *Photo;
		EXPECT_TRUE(Photo.EndsWith(TEXT(".jpeg"))) << *Photo;
		FImage Image;
		ASSERT_TRUE(FImageUtils::LoadImage(*Photo, Image)) << *Photo;
		EXPECT_EQ(FIntPoint(Image.GetWidth(), Image.SizeY), PhotoSize) << *Photo;
		Red.Add(Case.Key, RedShare(Photo));
	}
	EXPECT_FALSE(IFileManager::Get().FileExists(*FPaths::Combine(WideFolder, TEXT("a_old.jpeg"))));
	EXPECT_FALSE(
	    IFileManager::Get().DirectoryExists(*FPaths::Combine(Root, TEXT("Project"), TEXT("Saved"), TEXT("Behind"))));

	// Each photo looks where its marker looks, through its marker's lens: the long lens fills the frame with
	// the red block the wide one shows small, also from above when tilted down; the marker turned around sees
	// no red at all.
	EXPECT_GT(Red[TEXT("Wide")], 0.02);
	EXPECT_GT(Red[TEXT("Tele")], 0.9);
	EXPECT_GT(Red[TEXT("Tele")], Red[TEXT("Wide")] * 4.0);
	EXPECT_GT(Red[TEXT("Tilted")], 0.9);
	EXPECT_EQ(Red[TEXT("../Behind")], 0.0);

	// The temporary sequences are released without a save and the queue holds only consumed jobs.
	EXPECT_EQ(LiveTemporarySequences(), 0);
	FHostObjects::CollectGarbage();
	EXPECT_EQ(LiveTemporarySequences(), 0);
	EXPECT_FALSE(Subsystem->IsRendering());
}

TEST_F(FSinglePhotoCaptureTest, TheSequenceSpawnsACopyOfTheMarkersCameraForOneFrame)
{
	AOstraCaptureMarker* Lens = Marker(TEXT("Lens"), FRotator(-10, 30, 5));
	Lens->SetActorLocation(FVector(120, -40, 160));
	UCineCameraComponent* Camera = Lens->GetCaptureCamera();
	Camera->Filmback.SensorWidth = 36.0f;
	Camera->SetCurrentFocalLength(85.0f);
	Camera->CurrentAperture = 5.6f;
	Camera->FocusSettings.FocusMethod = ECameraFocusMethod::Tracking;
	Camera->FocusSettings.ManualFocusDistance = 250.0f;
	Camera->FocusSettings.TrackingFocusSettings.RelativeOffset = FVector(0, 0, 40);
	Camera->FocusSettings.FocusOffset = 12.0f;
	SaveLevel();
	FString Error;
	FPhotoResult Result;
	ASSERT_TRUE(Start({Lens}, Error, Result)) << *Error;

	ASSERT_EQ(Subsystem->GetQueue()->GetJobs().Num(), 1);
	const UMoviePipelineExecutorJob* Job = Subsystem->GetQueue()->GetJobs()[0];
	EXPECT_EQ(Job->JobName, TEXT("Lens"));
	EXPECT_EQ(Job->Map.GetLongPackageName(), World->GetOutermost()->GetName());
	ULevelSequence* Sequence = Cast<ULevelSequence>(Job->Sequence.TryLoad());
	ASSERT_NE(Sequence, nullptr);
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	// One display frame of ticks, from frame 0.
	const int32 FrameTicks = MovieScene->GetTickResolution().Numerator * MovieScene->GetDisplayRate().Denominator /
	                         (MovieScene->GetTickResolution().Denominator * MovieScene->GetDisplayRate().Numerator);
	EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(FrameTicks)));

	ASSERT_EQ(MovieScene->GetSpawnableCount(), 1);
	const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(0);
	EXPECT_EQ(Spawnable.GetName(), TEXT("OstraSinglePhotoCam"));
	const ACineCameraActor* Template = Cast<ACineCameraActor>(Spawnable.GetObjectTemplate());
	ASSERT_NE(Template, nullptr);
	const UCineCameraComponent* Copy = Template->GetCineCameraComponent();
	EXPECT_FLOAT_EQ(Copy->Filmback.SensorWidth, 36.0f);
	EXPECT_FLOAT_EQ(Copy->CurrentFocalLength, 85.0f);
	EXPECT_FLOAT_EQ(Copy->CurrentAperture, 5.6f);
	EXPECT_EQ(Copy->FocusSettings.FocusMethod, ECameraFocusMethod::Tracking);
	EXPECT_FLOAT_EQ(Copy->FocusSettings.ManualFocusDistance, 250.0f);
	EXPECT_EQ(Copy->FocusSettings.TrackingFocusSettings.RelativeOffset, FVector(0, 0, 40));
	EXPECT_FLOAT_EQ(Copy->FocusSettings.FocusOffset, 12.0f);

	// The transform's defaults place the camera where the marker stands: location, then roll, pitch and yaw.
	const UMovieScene3DTransformTrack* Move = MovieScene->FindTrack<UMovieScene3DTransformTrack>(Spawnable.GetGuid());
	ASSERT_TRUE(Move && Move->GetAllSections().Num() == 1);
	TArrayView<FMovieSceneDoubleChannel*> Channels =
	    Move->GetAllSections()[0]->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>();
	ASSERT_GT(Channels.Num(), 5);
	const FRotator Rotation = Lens->GetActorQuat().Rotator();
	const double Expected[6] = {120, -40, 160, Rotation.Roll, Rotation.Pitch, Rotation.Yaw};
	for (int32 Index = 0; Index < 6; ++Index)
	{
		ASSERT_TRUE(Channels[Index]->GetDefault().IsSet()) << Index;
		EXPECT_NEAR(Channels[Index]->GetDefault().GetValue(), Expected[Index], 1e-3) << Index;
	}
	// The one cut shows the spawned camera over the whole playback range.
	const UMovieSceneTrack* Cuts = MovieScene->GetCameraCutTrack();
	ASSERT_TRUE(Cuts && Cuts->GetAllSections().Num() == 1);
	const UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0]);
	ASSERT_NE(Cut, nullptr);
	EXPECT_EQ(Cut->GetCameraBindingID().GetGuid(), Spawnable.GetGuid());
	EXPECT_EQ(Cut->GetRange(), MovieScene->GetPlaybackRange());
	ASSERT_TRUE(WaitForCompletion(Result));
}

TEST_F(FSinglePhotoCaptureTest, MarkersOfOneNameShareAFolderAndAnEntry)
{
	AOstraCaptureMarker* First = Marker(TEXT("Hall"));
	AOstraCaptureMarker* Second = Marker(TEXT("HALL"), FRotator(0, 180, 0));
	SaveLevel();
	FString Error;
	FPhotoResult Result;
	ASSERT_TRUE(Start({First, Second}, Error, Result)) << *Error;
	ASSERT_TRUE(WaitForCompletion(Result));
	ASSERT_EQ(Result.Photos.Num(), 1);
	const FString Photo = Result.Photos.FindRef(TEXT("hall"));
	EXPECT_TRUE(IFileManager::Get().FileExists(*Photo)) << *Photo;
	TArray<FString> Folders;
	IFileManager::Get().FindFiles(Folders, *FPaths::Combine(OutputFolder, TEXT("*")), false, true);
	EXPECT_EQ(Folders.Num(), 1);
}

TEST_F(FSinglePhotoCaptureTest, ACancelledRenderReportsNoPhotoEvenWhenOneWasWritten)
{
	AOstraCaptureMarker* First = Marker(TEXT("First"));
	AOstraCaptureMarker* Second = Marker(TEXT("Second"));
	SaveLevel();
	FString Error;
	FPhotoResult Result;
	ASSERT_TRUE(Start({First, Second}, Error, Result)) << *Error;
	const FString FirstFolder = FPaths::Combine(OutputFolder, TEXT("First"));
	ASSERT_TRUE(FHostLoop::PumpUntil(
	    [&FirstFolder]
	    {
		    TArray<FString> Found;
		    IFileManager::Get().FindFiles(Found, *FPaths::Combine(FirstFolder, TEXT("*.jpeg")), true, false);
		    return Found.Num() > 0;
	    },
	    60.0));
	ASSERT_EQ(Result.Calls, 0);
	// The Capture tab's cancel stops a photo render the way it stops a panorama batch.
	FOstraRenderManager::CancelRender();
	ASSERT_TRUE(WaitForCompletion(Result));
	EXPECT_EQ(Result.Calls, 1);
	EXPECT_FALSE(Result.bAnyPhoto);
	EXPECT_EQ(Result.Photos.Num(), 2);
	for (const TPair<FString, FString>& Entry : Result.Photos)
	{
		EXPECT_EQ(Entry.Value, FString()) << *Entry.Key;
	}
	EXPECT_EQ(LiveTemporarySequences(), 0);
}

TEST_F(FSinglePhotoCaptureTest, RefusalsStartNothing)
{
	enum class EState
	{
		NoEditor,
		Rendering,
		NotSaved,
		ForeignJob,
		NoMarkers,
		NotFinite,
	};
	const struct
	{
		EState State;
		FString Error;
		int32 JobsAfter;
	} Cases[] = {
	    {EState::NoEditor, TEXT("No editor instance available"), -1},
	    {EState::Rendering,
	     TEXT("A render is already in progress. Please wait for it to complete before starting "
	          "another."),
	     1},
	    {EState::NotSaved, TEXT("Please save the map before rendering (File → Save Current Level), then try again."),
	     1},
	    // Someone else's job is never thrown away: the render refuses and the queue keeps it.
	    {EState::ForeignJob,
	     TEXT("The Movie Render Queue holds jobs that Ostra did not add. Render or remove them in "
	          "the Movie Render Queue window, then try again."),
	     1},
	    // An earlier photo job of the plug-in is cleared even when nothing new is queued.
	    {EState::NoMarkers, TEXT("No valid markers to render."), 0},
	    // A marker that stands nowhere is refused before anything is cleared or queued.
	    {EState::NotFinite,
	     TEXT("The marker 'Only' is not at a finite location. Move it back into the level, then try again."), 1},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Error));
		TArray<AOstraCaptureMarker*> Markers;
		if (Case.State != EState::NoMarkers)
		{
			Markers.Add(Marker(TEXT("Only")));
		}
		if (Case.State == EState::NotFinite)
		{
			Markers[0]->SetActorLocation(FVector(std::numeric_limits<double>::quiet_NaN(), 0, 0));
		}
		if (Case.State != EState::NotSaved)
		{
			SaveLevel();
		}
		UMoviePipelineQueue* Queue = Subsystem->GetQueue();
		Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass())->Sequence =
		    Case.State == EState::ForeignJob
		        ? FSoftObjectPath(TEXT("/Game/Cinematics/Trailer.Trailer"))
		        : FSoftObjectPath(TEXT("/Game/OstraPlugin/Temp/OstraSinglePhotoSeq_Old_1.OstraSinglePhotoSeq_Old_1"));
		if (Case.State == EState::Rendering)
		{
			ASSERT_NE(Subsystem->RenderQueueWithExecutor(FOstraMoviePipelineExecutorUtils::ResolveExecutorClass()),
			          nullptr);
		}
		if (Case.State == EState::NoEditor)
		{
			FHostEditor::StartWithoutEditor();
		}
		FString Error;
		FPhotoResult Result;
		EXPECT_FALSE(Start(Markers, Error, Result));
		EXPECT_EQ(Error, Case.Error);
		if (Case.JobsAfter >= 0)
		{
			EXPECT_EQ(Queue->GetJobs().Num(), Case.JobsAfter);
		}
		EXPECT_EQ(LiveTemporarySequences(), 0);
		for (int32 Tick = 0; Tick < 5; ++Tick)
		{
			FHostLoop::Pump();
		}
		EXPECT_EQ(Result.Calls, 0);
		// Each case starts from a fresh project and editor.
		TearDown();
		SetUp();
	}
}
