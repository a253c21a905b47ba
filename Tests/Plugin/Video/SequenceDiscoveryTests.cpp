// Sequence discovery: the frames, rate and camera cuts read from a level's sequences.

#include "Camera/CameraActor.h"
#include "CineCameraActor.h"
#include "Engine/World.h"
#include "Host/HostLogCapture.h"
#include "Host/HostObjects.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "MovieScene.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "UObject/Package.h"
#include "Video/Discovery/OstraSequenceDiscovery.h"

#include <gtest/gtest.h>

namespace
{
	class FSequenceDiscoveryTest : public testing::Test
	{
	protected:
		void SetUp() override { World = NewObject<UWorld>(CreatePackage(nullptr)); }
		void TearDown() override
		{
			for (UPackage* Package : Packages)
			{
				Package->MarkAsGarbage();
			}
			World->GetOutermost()->MarkAsGarbage();
			FHostObjects::CollectGarbage();
		}

		/** A sequence at tick 24000 and display 24 with the given playback range in ticks. */
		ULevelSequence* MakeSequence(const TCHAR* Name, TRange<FFrameNumber> Range)
		{
			UPackage* Package = CreatePackage(*(FString(TEXT("/Game/Tests/")) + Name));
			Packages.Add(Package);
			ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, Name);
			Sequence->Initialize();
			Sequence->GetMovieScene()->SetDisplayRate(FFrameRate(24, 1));
			Sequence->GetMovieScene()->SetPlaybackRange(Range);
			return Sequence;
		}

		UMovieSceneCameraCutSection* AddCut(ULevelSequence* Sequence, const FGuid& Camera, int32 Start, int32 End)
		{
			UMovieSceneTrack* Track =
			    Sequence->GetMovieScene()->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass());
			UMovieSceneCameraCutSection* Cut = NewObject<UMovieSceneCameraCutSection>(Track);
			Cut->SetRange(TRange<FFrameNumber>(FFrameNumber(Start), FFrameNumber(End)));
			Cut->SetCameraBindingID(UE::MovieScene::FRelativeObjectBindingID(Camera));
			Track->AddSection(*Cut);
			return Cut;
		}

		ALevelSequenceActor* Place(ULevelSequence* Sequence, const TCHAR* Label)
		{
			ALevelSequenceActor* Actor = World->SpawnActor<ALevelSequenceActor>();
			Actor->SetActorLabel(Label);
			Actor->SetSequence(Sequence);
			return Actor;
		}

		static TRange<FFrameNumber> Ticks(int32 Start, int32 End)
		{
			return TRange<FFrameNumber>(FFrameNumber(Start), FFrameNumber(End));
		}

		UWorld* World = nullptr;
		TArray<UPackage*> Packages;
	};
} // namespace

TEST_F(FSequenceDiscoveryTest, ACameraCutGivesItsCameraTheCutsFramesInDisplayRate)
{
	ULevelSequence* Sequence = MakeSequence(TEXT("Lobby"), Ticks(0, 150000));
	const FGuid Wide = Sequence->GetMovieScene()->AddPossessable(TEXT("CineCam_Wide"), ACameraActor::StaticClass());
	AddCut(Sequence, Wide, 20000, 130000);

	const FOstraSequenceInfo Info = FOstraSequenceDiscovery::BuildSequenceInfo(Sequence);
	EXPECT_EQ(Info.AssetPath, TEXT("/Game/Tests/Lobby.Lobby"));
	EXPECT_EQ(Info.DisplayName, TEXT("Lobby"));
	EXPECT_EQ(Info.TotalFrames, 150);
	EXPECT_NEAR(Info.Fps, 24.0f, 1e-4);
	EXPECT_TRUE(Info.bHasCameraCutTrack);
	ASSERT_EQ(Info.Cuts.Num(), 1);
	EXPECT_EQ(Info.Cuts[0].Index, 0);
	EXPECT_EQ(Info.Cuts[0].CameraActorName, TEXT("CineCam_Wide"));
	EXPECT_EQ(Info.Cuts[0].StartFrame, 20);
	EXPECT_EQ(Info.Cuts[0].EndFrame, 130);
	EXPECT_TRUE(Info.Cuts[0].bSelected);
}

TEST_F(FSequenceDiscoveryTest, CamerasAreListedPossessablesFirstWithTheirLastSectionOrTheWholeSequence)
{
	// The range starts at display frame 10, but a camera without a cut still runs from 0.
	ULevelSequence* Sequence = MakeSequence(TEXT("Mixed"), Ticks(10000, 210000));
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene);
	const FGuid Spawned = MovieScene->AddSpawnable(TEXT("Spawned"), *Template);
	const FGuid NoCut = MovieScene->AddPossessable(TEXT("CineCam_NoCut"), ACineCameraActor::StaticClass());
	MovieScene->AddPossessable(TEXT("NotACamera"), AActor::StaticClass());
	const FGuid Twice = MovieScene->AddPossessable(TEXT("Twice"), ACameraActor::StaticClass());
	AddCut(Sequence, Twice, 30000, 60000);
	AddCut(Sequence, Spawned, 60000, 90000);
	AddCut(Sequence, Twice, 100000, 120000);
	AddCut(Sequence, FGuid(), 0, 5000);
	AddCut(Sequence, FGuid::NewGuid(), 0, 5000);
	// A tick before zero belongs to display frame -1.
	AddCut(Sequence, NoCut, -1, 1000);

	const FOstraSequenceInfo Info = FOstraSequenceDiscovery::BuildSequenceInfo(Sequence);
	EXPECT_EQ(Info.TotalFrames, 200);
	struct FExpected
	{
		const TCHAR* Name;
		int32 Start;
		int32 End;
	};
	const FExpected Expected[] = {{TEXT("CineCam_NoCut"), -1, 1}, {TEXT("Twice"), 100, 120}, {TEXT("Spawned"), 60, 90}};
	ASSERT_EQ(Info.Cuts.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Info.Cuts[Index].Index, Index);
		EXPECT_EQ(Info.Cuts[Index].CameraActorName, Expected[Index].Name);
		EXPECT_EQ(Info.Cuts[Index].StartFrame, Expected[Index].Start) << Expected[Index].Name;
		EXPECT_EQ(Info.Cuts[Index].EndFrame, Expected[Index].End) << Expected[Index].Name;
	}

	ULevelSequence* Uncut = MakeSequence(TEXT("Uncut"), Ticks(10000, 210000));
	Uncut->GetMovieScene()->AddPossessable(TEXT("CineCam_NoCut"), ACameraActor::StaticClass());
	const FOstraSequenceInfo Whole = FOstraSequenceDiscovery::BuildSequenceInfo(Uncut);
	ASSERT_EQ(Whole.Cuts.Num(), 1);
	EXPECT_EQ(Whole.Cuts[0].StartFrame, 0);
	EXPECT_EQ(Whole.Cuts[0].EndFrame, 200);
}

TEST_F(FSequenceDiscoveryTest, SequencesWithoutCamerasFramesOrMovieSceneStayUnrenderable)
{
	ULevelSequence* Fresh = MakeSequence(TEXT("Fresh"), Ticks(0, 0));
	EXPECT_FALSE(FOstraSequenceDiscovery::BuildSequenceInfo(Fresh).bHasCameraCutTrack);
	EXPECT_TRUE(FOstraSequenceDiscovery::BuildSequenceInfo(Fresh).Cuts.IsEmpty());

	ULevelSequence* Actors = MakeSequence(TEXT("Actors"), Ticks(0, 24000));
	Actors->GetMovieScene()->AddPossessable(TEXT("NotACamera"), AActor::StaticClass());
	EXPECT_FALSE(FOstraSequenceDiscovery::BuildSequenceInfo(Actors).bHasCameraCutTrack);

	// Equal rates pass frames through unchanged.
	ULevelSequence* Same = MakeSequence(TEXT("Same"), Ticks(0, 77));
	Same->GetMovieScene()->SetTickResolutionDirectly(FFrameRate(24, 1));
	EXPECT_EQ(FOstraSequenceDiscovery::BuildSequenceInfo(Same).TotalFrames, 77);

	// An open range has no length: no frames, a warning, and no crash; an open cut is left out.
	ULevelSequence* Open = MakeSequence(TEXT("Open"), TRange<FFrameNumber>::AtLeast(FFrameNumber(0)));
	const FGuid Camera = Open->GetMovieScene()->AddPossessable(TEXT("Cam"), ACameraActor::StaticClass());
	AddCut(Open, Camera, 0, 1000)->SetRange(TRange<FFrameNumber>::All());
	FHostLogCapture Log;
	const FOstraSequenceInfo OpenInfo = FOstraSequenceDiscovery::BuildSequenceInfo(Open);
	EXPECT_EQ(OpenInfo.TotalFrames, 0);
	ASSERT_EQ(OpenInfo.Cuts.Num(), 1);
	EXPECT_EQ(OpenInfo.Cuts[0].EndFrame, 0);
	EXPECT_EQ(Log.Count(TEXT("LogOstraVideoDiscovery"), ELogVerbosity::Warning), 2);

	ULevelSequence* NoScene = NewObject<ULevelSequence>(CreatePackage(TEXT("/Game/Tests/NoScene")), TEXT("NoScene"));
	Packages.Add(NoScene->GetOutermost());
	const FOstraSequenceInfo Empty = FOstraSequenceDiscovery::BuildSequenceInfo(NoScene);
	EXPECT_EQ(Empty.DisplayName, TEXT("NoScene"));
	EXPECT_EQ(Empty.Fps, 30.0f);
	EXPECT_EQ(Empty.TotalFrames, 0);
	EXPECT_EQ(FOstraSequenceDiscovery::BuildSequenceInfo(nullptr).AssetPath, TEXT(""));
}

TEST_F(FSequenceDiscoveryTest, EachPlacedSequenceIsOneRecordAndActorsWithoutOneAreCounted)
{
	ULevelSequence* Lobby = MakeSequence(TEXT("Lobby"), Ticks(0, 24000));
	Place(Lobby, TEXT("First"));
	Place(nullptr, TEXT("Empty"));
	Place(Lobby, TEXT("Second"));

	FHostLogCapture Log;
	const TArray<FOstraSequenceInfo> Found = FOstraSequenceDiscovery::DiscoverSequencesInLevel(World);
	ASSERT_EQ(Found.Num(), 2);
	EXPECT_EQ(Found[0].AssetPath, Found[1].AssetPath);
	EXPECT_TRUE(Log.HasMessage(TEXT("[Rescan] ALevelSequenceActor 'Empty' has no sequence assigned")));
	EXPECT_TRUE(Log.HasMessage(TEXT("[Rescan] DiscoverSequencesInLevel: 3 ALevelSequenceActor(s) found, 1 with no "
	                                "sequence, 2 sequences discovered")));

	EXPECT_TRUE(FOstraSequenceDiscovery::DiscoverSequencesInLevel(nullptr).IsEmpty());
	EXPECT_TRUE(Log.HasMessage(TEXT("[Rescan] World is null")));
}
