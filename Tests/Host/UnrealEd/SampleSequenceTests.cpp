// The sample level's level sequence: three camera cuts of different lengths that play in the level,
// and level files whose sequences are malformed.

#include "Camera/CameraComponent.h"
#include "CineCameraActor.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "FileHelpers.h"
#include "Host/HostProject.h"
#include "Host/HostSampleLevel.h"
#include "Misc/PackageName.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "LevelSequencePlayer.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Each test runs in a started host editor on its editor world; TearDown stops the editor and
	// then deletes TempFile if one was set.
	class FSampleSequenceTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
		}
		void TearDown() override
		{
			FHostEditor::Shutdown();
			if (!TempFile.IsEmpty())
			{
				IFileManager::Get().Delete(*TempFile);
			}
		}

		// Returns the sole level sequence actor in the world, or null when there is none or more
		// than one, so a duplicate fails the test as surely as a missing one.
		ALevelSequenceActor* OnlySequenceActor() const
		{
			ALevelSequenceActor* Found = nullptr;
			int32 Count = 0;
			for (TActorIterator<ALevelSequenceActor> It(World); It; ++It)
			{
				Found = *It;
				++Count;
			}
			return Count == 1 ? Found : nullptr;
		}

		UWorld* World = nullptr;
		FString TempFile;
	};
} // namespace

TEST_F(FSampleSequenceTest, TheSampleSequenceCutsBetweenThreeMovingCameras)
{
	FString Error;
	ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << *Error;
	ALevelSequenceActor* Actor = OnlySequenceActor();
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetActorLabel(), TEXT("SEQ_Lobby"));
	EXPECT_EQ(Actor->GetFolderPath(), FName(TEXT("Ostra/Video")));
	// Neither the map nor, below, the sequence package is marked modified after loading.
	EXPECT_FALSE(World->GetOutermost()->IsDirty());
	ULevelSequence* Sequence = Actor->GetSequence();
	ASSERT_NE(Sequence, nullptr);
	EXPECT_EQ(Sequence->GetPathName(), TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"));
	EXPECT_FALSE(Sequence->GetOutermost()->IsDirty());

	UMovieScene* MovieScene = Sequence->GetMovieScene();
	EXPECT_EQ(MovieScene->GetDisplayRate(), FFrameRate(24, 1));
	// The playback range is in ticks: it ends at 108000 while the three cuts add up to 48 + 24 +
	// 36 = 108 display frames, so one display frame is 1000 ticks here.
	EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(108000)));
	// The three cameras are spawnables, which exist only while the sequence is evaluated; see the
	// camera count after Stop.
	EXPECT_EQ(MovieScene->GetSpawnableCount(), 3);
	ASSERT_NE(MovieScene->GetCameraCutTrack(), nullptr);
	TArray<int32> Lengths;
	for (UMovieSceneSection* Section : MovieScene->GetCameraCutTrack()->GetAllSections())
	{
		// Turns each cut's half-open tick range into display frames by dividing by 1000, so the
		// cuts span frames 0-47, 48-71 and 72-107.
		Lengths.Add((Section->GetExclusiveEndFrame().Value - Section->GetInclusiveStartFrame().Value) / 1000);
	}
	EXPECT_EQ(Lengths, (TArray<int32>{48, 24, 36}));

	// Each cut shows its own camera, where its keys put it.
	ULevelSequencePlayer* Player = Actor->GetSequencePlayer();
	struct FCase
	{
		int32 Frame;
		const TCHAR* Camera;
		FVector Location;
		float FocalLength;
	};
	// Frames 0 and 24 fall in the first cut, 48 is the first frame of the second, and 90 and 107
	// lie in the third; 107 is the last frame because the range end, 108, is exclusive. The
	// frame-107 location lies 200/36 and 100/36 short of (0, -700, 1300), one thirty-sixth of 200
	// and of 100.
	const FCase Cases[] = {
	    {0, TEXT("Cam_Wide"), FVector(-900, -1100, 350), 24.0f},
	    {24, TEXT("Cam_Wide"), FVector(-800, -1150, 350), 24.0f},
	    {48, TEXT("Cam_Close"), FVector(300, -560, 120), 50.0f},
	    {90, TEXT("Cam_High"), FVector(0, -800, 1250), 18.0f},
	    {107, TEXT("Cam_High"), FVector(0, -700 - 200.0 / 36, 1300 - 100.0 / 36), 18.0f},
	};
	for (const FCase& Case : Cases)
	{
		// Jump sets the position directly, and the checks then read the camera and transform the
		// sequence gives at that frame.
		Player->SetPlaybackPosition(
		    FMovieSceneSequencePlaybackParams(FFrameTime(Case.Frame), EUpdatePositionMethod::Jump));
		UCameraComponent* Camera = Player->GetActiveCameraComponent();
		ASSERT_NE(Camera, nullptr) << Case.Frame;
		ACineCameraActor* CameraActor = Cast<ACineCameraActor>(Camera->GetOwner());
		ASSERT_NE(CameraActor, nullptr);
		EXPECT_EQ(CameraActor->GetActorLabel(), Case.Camera) << Case.Frame;
		// A tolerance of 1e-6 means the keyed positions must be reproduced almost exactly.
		EXPECT_TRUE(CameraActor->GetActorLocation().Equals(Case.Location, 1e-6)) << Case.Frame;
		// Each camera has its own focal length: 24, 50 or 18.
		EXPECT_FLOAT_EQ(CameraActor->GetCineCameraComponent()->CurrentFocalLength, Case.FocalLength);
	}
	// Stopping playback removes the spawned cameras, so no cine camera actor remains in the world.
	Player->Stop();
	int32 Cameras = 0;
	for (TActorIterator<ACineCameraActor> It(World); It; ++It)
	{
		++Cameras;
	}
	EXPECT_EQ(Cameras, 0);
}

TEST_F(FSampleSequenceTest, MalformedSequencesRefuseTheWholeLevel)
{
	// The level's actor and a camera with one seven-number key are valid, so in every case only
	// the sequence entry is malformed.
	const FString Actors =
	    TEXT("\"actors\": [{\"name\": \"Box\", \"class\": \"StaticMeshActor\", \"mesh\": \"Cube\"}]");
	const FString Camera = TEXT("{\"name\": \"C\", \"keys\": [[0, 0, 0, 0, 0, 0, 0]]}");
	struct FCase
	{
		const TCHAR* What;
		FString Sequences;
	};
	// A cut whose end passes the sequence's frame count, or whose start equals its end, is
	// refused, as is a key shorter than the valid seven numbers.
	const FCase Cases[] = {
	    {TEXT("not an array"), TEXT("{}")},
	    {TEXT("no name"), TEXT("[{\"fps\": 24, \"frames\": 10, \"cameras\": [], \"cuts\": []}]")},
	    {TEXT("a name with a path"),
	     FString::Printf(TEXT("[{\"name\": \"../X\", \"fps\": 24, \"frames\": 10, \"cameras\": [%s], \"cuts\": []}]"),
	                     *Camera)},
	    {TEXT("no frames"),
	     FString::Printf(TEXT("[{\"name\": \"S\", \"fps\": 24, \"frames\": 0, \"cameras\": [%s], \"cuts\": []}]"),
	                     *Camera)},
	    {TEXT("cut of an unknown camera"),
	     FString::Printf(TEXT("[{\"name\": \"S\", \"fps\": 24, \"frames\": 10, \"cameras\": [%s], \"cuts\": "
	                          "[{\"camera\": \"D\", \"start\": 0, \"end\": 5}]}]"),
	                     *Camera)},
	    {TEXT("cut past the end"),
	     FString::Printf(TEXT("[{\"name\": \"S\", \"fps\": 24, \"frames\": 10, \"cameras\": [%s], \"cuts\": "
	                          "[{\"camera\": \"C\", \"start\": 5, \"end\": 11}]}]"),
	                     *Camera)},
	    {TEXT("empty cut"), FString::Printf(TEXT("[{\"name\": \"S\", \"fps\": 24, \"frames\": 10, \"cameras\": [%s], "
	                                             "\"cuts\": [{\"camera\": \"C\", \"start\": 5, \"end\": 5}]}]"),
	                                        *Camera)},
	    {TEXT("short key"), TEXT("[{\"name\": \"S\", \"fps\": 24, \"frames\": 10, \"cameras\": [{\"name\": \"C\", "
	                             "\"keys\": [[0, 1]]}], \"cuts\": []}]")},
	};
	for (const FCase& Case : Cases)
	{
		// Each case writes its own temp file, deleted at the end of the iteration.
		TempFile = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Level"),
		                                      TEXT(".json"));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(
		    FString::Printf(TEXT("{\"name\": \"L\", %s, \"sequences\": %s}"), *Actors, *Case.Sequences), *TempFile));
		FString Error;
		EXPECT_FALSE(FHostSampleLevel::Load(World, TempFile, &Error)) << Case.What;
		EXPECT_FALSE(Error.IsEmpty()) << Case.What;
		// A malformed sequence keeps even the valid Box actor from being spawned.
		EXPECT_EQ(World->PersistentLevel->Actors.Num(), 0) << Case.What;
		IFileManager::Get().Delete(*TempFile);
	}
}

TEST_F(FSampleSequenceTest, TheMapIsNewUntilItsLevelHasAFileOfItsOwn)
{
	// Points the project at a folder under the test output, and the next line removes its content
	// folder so no map saved by an earlier run exists.
	FHostProject::SetProjectDir(FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing"), TEXT("MapPackageTest")));
	IFileManager::Get().DeleteDirectory(*FPaths::ProjectContentDir(), false, true);
	// Reads the package through World on each call, so the lambda follows World after it is
	// reassigned below.
	auto Map = [this] { return World->GetOutermost(); };
	// A new editor map starts flagged as newly created, with no package file on disk.
	EXPECT_TRUE(Map()->HasAnyPackageFlags(PKG_NewlyCreated));
	EXPECT_FALSE(FPackageName::DoesPackageExist(Map()->GetName()));

	// Opened as a template, the level has no file yet: rendering it would still need a save.
	ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld());
	EXPECT_TRUE(Map()->HasAnyPackageFlags(PKG_NewlyCreated));

	// Saving names the map /Game/Maps/OstraSample, drops the newly created flag and leaves the
	// package unmodified.
	ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());
	EXPECT_EQ(Map()->GetName(), TEXT("/Game/Maps/OstraSample"));
	EXPECT_FALSE(Map()->HasAnyPackageFlags(PKG_NewlyCreated));
	EXPECT_FALSE(Map()->IsDirty());
	EXPECT_TRUE(FPackageName::DoesPackageExist(Map()->GetName()));

	// Opening the saved file (in a fresh editor) names the map after it straight away.
	const FString Saved = FHostSampleLevel::GetEditorLevelFile();
	FHostEditor::Start();
	World = GEditor->GetEditorWorldContext().World();
	ASSERT_TRUE(FEditorFileUtils::LoadMap(Saved));
	EXPECT_EQ(Map()->GetName(), TEXT("/Game/Maps/OstraSample"));
	EXPECT_FALSE(Map()->HasAnyPackageFlags(PKG_NewlyCreated));
	// Removes the saved map so later runs start without it.
	IFileManager::Get().DeleteDirectory(*FPaths::ProjectContentDir(), false, true);
}
