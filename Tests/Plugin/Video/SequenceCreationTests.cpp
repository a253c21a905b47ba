// Creating a sequence from the Video tab: the asset, its camera and cut, and the actors in the level.

#include "CineCameraActor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Host/HostObjects.h"
#include "Host/HostProject.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "UObject/Package.h"
#include "Video/Discovery/OstraSequenceCreation.h"
#include "Video/Discovery/OstraSequenceDiscovery.h"

#include <gtest/gtest.h>

namespace
{
	class FSequenceCreationTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			const FString Project =
			    FPaths::Combine(FString(TEXT(OSTRA_BINARY_DIR)), TEXT("Testing"), TEXT("SequenceCreationTest"),
			                    FString(testing::UnitTest::GetInstance()->current_test_info()->name()));
			IFileManager::Get().DeleteDirectory(*Project, false, true);
			FHostProject::SetProjectDir(Project);
			World = NewObject<UWorld>(CreatePackage(nullptr));
		}
		void TearDown() override
		{
			for (const TCHAR* Name : {TEXT("/Game/OstraVideo/Lobby"), TEXT("/Game/OstraVideo/Broken")})
			{
				if (UPackage* Package = FindPackage(nullptr, Name))
				{
					Package->MarkAsGarbage();
				}
			}
			World->GetOutermost()->MarkAsGarbage();
			FHostObjects::CollectGarbage();
		}

		template <class T> TArray<T*> ActorsOf() const
		{
			TArray<T*> Actors;
			for (TActorIterator<T> It(World); It; ++It)
			{
				Actors.Add(*It);
			}
			return Actors;
		}

		UWorld* World = nullptr;
	};
} // namespace

TEST_F(FSequenceCreationTest, ANewSequenceIsReadyToRenderWithItsCameraInTheLevel)
{
	ULevelSequence* Sequence = FOstraSequenceCreation::CreateNewSequence(World, TEXT("Lobby"), TEXT("CineCam_Main"));
	ASSERT_NE(Sequence, nullptr);
	EXPECT_EQ(Sequence->GetPathName(), TEXT("/Game/OstraVideo/Lobby.Lobby"));
	EXPECT_TRUE(Sequence->GetOutermost()->IsDirty());
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	EXPECT_EQ(MovieScene->GetDisplayRate(), FFrameRate(24, 1));
	EXPECT_EQ(MovieScene->GetTickResolution(), FFrameRate(24000, 1));
	EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(150000)));

	const TArray<ACineCameraActor*> Cameras = ActorsOf<ACineCameraActor>();
	ASSERT_EQ(Cameras.Num(), 1);
	EXPECT_EQ(Cameras[0]->GetActorLabel(), TEXT("CineCam_Main"));
	EXPECT_EQ(Cameras[0]->GetFolderPath(), FName(TEXT("Ostra/Video")));
	EXPECT_TRUE(Cameras[0]->GetActorLocation().IsZero());
	const TArray<ALevelSequenceActor*> SequenceActors = ActorsOf<ALevelSequenceActor>();
	ASSERT_EQ(SequenceActors.Num(), 1);
	EXPECT_EQ(SequenceActors[0]->GetActorLabel(), TEXT("Lobby"));
	EXPECT_EQ(SequenceActors[0]->GetFolderPath(), FName(TEXT("Ostra/Video")));
	EXPECT_EQ(SequenceActors[0]->GetSequence(), Sequence);

	// The camera is possessed, not spawned, and the one cut shows it for the whole sequence.
	ASSERT_EQ(MovieScene->GetPossessableCount(), 1);
	EXPECT_EQ(MovieScene->GetSpawnableCount(), 0);
	const FGuid Guid = MovieScene->GetPossessable(0).GetGuid();
	EXPECT_EQ(MovieScene->GetPossessable(0).GetName(), TEXT("CineCam_Main"));
	TArray<UObject*> Bound;
	Sequence->LocateBoundObjects(Guid, World, Bound);
	EXPECT_EQ(Bound, TArray<UObject*>{Cameras[0]});
	ASSERT_NE(MovieScene->GetCameraCutTrack(), nullptr);
	ASSERT_EQ(MovieScene->GetCameraCutTrack()->GetAllSections().Num(), 1);
	const UMovieSceneCameraCutSection* Cut =
	    Cast<UMovieSceneCameraCutSection>(MovieScene->GetCameraCutTrack()->GetAllSections()[0]);
	EXPECT_EQ(Cut->GetRange(), MovieScene->GetPlaybackRange());
	EXPECT_EQ(Cut->GetCameraBindingID().GetGuid(), Guid);

	const TArray<FOstraSequenceInfo> Found = FOstraSequenceDiscovery::DiscoverSequencesInLevel(World);
	ASSERT_EQ(Found.Num(), 1);
	EXPECT_EQ(Found[0].TotalFrames, 150);
	EXPECT_NEAR(Found[0].Fps, 24.0f, 1e-4);
	ASSERT_EQ(Found[0].Cuts.Num(), 1);
	EXPECT_EQ(Found[0].Cuts[0].CameraActorName, TEXT("CineCam_Main"));
	EXPECT_EQ(Found[0].Cuts[0].StartFrame, 0);
	EXPECT_EQ(Found[0].Cuts[0].EndFrame, 150);
}

TEST_F(FSequenceCreationTest, MissingNamesATakenNameOrAFailedSpawnLeaveNothingBehind)
{
	EXPECT_EQ(FOstraSequenceCreation::CreateNewSequence(nullptr, TEXT("Lobby"), TEXT("Cam")), nullptr);
	EXPECT_EQ(FOstraSequenceCreation::CreateNewSequence(World, TEXT(""), TEXT("Cam")), nullptr);
	EXPECT_EQ(FOstraSequenceCreation::CreateNewSequence(World, TEXT("Lobby"), TEXT("")), nullptr);
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Game/OstraVideo/Lobby")), nullptr);
	EXPECT_TRUE(ActorsOf<AActor>().IsEmpty());

	ASSERT_NE(FOstraSequenceCreation::CreateNewSequence(World, TEXT("Lobby"), TEXT("Cam")), nullptr);
	EXPECT_EQ(FOstraSequenceCreation::CreateNewSequence(World, TEXT("Lobby"), TEXT("Cam2")), nullptr);
	EXPECT_EQ(ActorsOf<AActor>().Num(), 2);

	// A level that takes no actors: the half-made sequence is discarded, unsaved and unprompted.
	UWorld* Refusing = NewObject<UWorld>(CreatePackage(nullptr));
	Refusing->PersistentLevel = nullptr;
	EXPECT_EQ(FOstraSequenceCreation::CreateNewSequence(Refusing, TEXT("Broken"), TEXT("Cam")), nullptr);
	UPackage* Broken = FindPackage(nullptr, TEXT("/Game/OstraVideo/Broken"));
	EXPECT_TRUE(Broken == nullptr || (Broken->IsGarbage() && !Broken->IsDirty()));
	Refusing->GetOutermost()->MarkAsGarbage();
}
