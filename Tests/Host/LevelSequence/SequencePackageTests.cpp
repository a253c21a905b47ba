// Sequences as assets: saved to a package file and loaded back by path, duplicated, and package
// files that are not what they claim refused without harm.

#include "CineCameraActor.h"
#include "HAL/FileManager.h"
#include "Host/HostObjects.h"
#include "Host/HostProject.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MovieScene.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"

#include <gtest/gtest.h>

namespace
{
	// The package name used by MakeSequence, Unload and the tests. Its object is expected at
	// /Game/Tests/SavedSeq.SavedSeq.
	const TCHAR* PackageName = TEXT("/Game/Tests/SavedSeq");

	class FSequencePackageTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Each test gets its own project directory named after the current test, so one test's
			// saved file is never seen by another.
			FHostProject::SetProjectDir(
			    FPaths::Combine(FString(TEXT(OSTRA_BINARY_DIR)), TEXT("Testing"), TEXT("SequencePackageTest"),
			                    FString(testing::UnitTest::GetInstance()->current_test_info()->name())));
			// Computed after the project directory is set, since /Game/ paths map into it. A file
			// left over from an earlier run is deleted so it cannot be loaded.
			Filename = FPackageName::LongPackageNameToFilename(PackageName, FPackageName::GetAssetPackageExtension());
			IFileManager::Get().Delete(*Filename);
		}
		void TearDown() override { Unload(); }

		/** A sequence with a spawnable cine camera that moves, and a camera cut to it. */
		ULevelSequence* MakeSequence()
		{
			UPackage* Package = CreatePackage(PackageName);
			// The test checks that saving clears this flag.
			Package->SetPackageFlags(PKG_NewlyCreated);
			// The sequence is Public and Standalone. Unload still removes its package, as the test
			// asserts right after calling it.
			ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, TEXT("SavedSeq"), RF_Public | RF_Standalone);
			Sequence->Initialize();
			UMovieScene* MovieScene = Sequence->GetMovieScene();
			MovieScene->SetDisplayRate(FFrameRate(24, 1));
			MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(150000)));
			ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene);
			Template->GetCineCameraComponent()->SetCurrentFocalLength(85.0f);
			CameraGuid = MovieScene->AddSpawnable(TEXT("Cam"), *Template);
			UMovieScene3DTransformTrack* Track = MovieScene->AddTrack<UMovieScene3DTransformTrack>(CameraGuid);
			UMovieSceneSection* Section = Track->CreateNewSection();
			// One key on channel 0 at tick 1000. The section is never given a range, and
			// ExpectSameSequence expects it to have no start frame.
			Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>()[0]->AddLinearKey(FFrameNumber(1000),
			                                                                                    42.5);
			Track->AddSection(*Section);
			UMovieSceneCameraCutTrack* Cuts = Cast<UMovieSceneCameraCutTrack>(
			    MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
			// The only cut starts at tick 20000 and runs to the end of the playback range, 150000.
			Cuts->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(CameraGuid), FFrameNumber(20000));
			return Sequence;
		}

		void Unload()
		{
			// FindPackage returns null if the package was never made or is already gone. A
			// collection runs in either case.
			if (UPackage* Package = FindPackage(nullptr, PackageName))
			{
				Package->MarkAsGarbage();
			}
			FHostObjects::CollectGarbage();
		}

		/** Checks a sequence made by MakeSequence, wherever it came from. */
		void ExpectSameSequence(ULevelSequence* Sequence)
		{
			// A failing ASSERT in this helper returns from the helper only. The calling test goes
			// on to its next statement.
			ASSERT_NE(Sequence, nullptr);
			UMovieScene* MovieScene = Sequence->GetMovieScene();
			ASSERT_NE(MovieScene, nullptr);
			EXPECT_EQ(MovieScene->GetOuter(), Sequence);
			EXPECT_EQ(MovieScene->GetTickResolution(), FFrameRate(24000, 1));
			EXPECT_EQ(MovieScene->GetDisplayRate(), FFrameRate(24, 1));
			EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(150000)));
			ASSERT_EQ(MovieScene->GetSpawnableCount(), 1);
			const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(0);
			EXPECT_EQ(Spawnable.GetName(), TEXT("Cam"));
			EXPECT_EQ(Spawnable.GetGuid(), CameraGuid);
			// GetSpawnable on a mutable movie scene still returns a const spawnable reference
			// here, so the template comes back const.
			const ACineCameraActor* Template = Cast<ACineCameraActor>(Spawnable.GetObjectTemplate());
			ASSERT_NE(Template, nullptr);
			// The template, the section and the cut must still be inside the sequence, wherever
			// this sequence came from.
			EXPECT_TRUE(Template->IsIn(MovieScene));
			EXPECT_FLOAT_EQ(Template->GetCineCameraComponent()->CurrentFocalLength, 85.0f);
			EXPECT_EQ(Template->GetRootComponent(), Template->GetCineCameraComponent());

			UMovieScene3DTransformTrack* Track = MovieScene->FindTrack<UMovieScene3DTransformTrack>(CameraGuid);
			ASSERT_NE(Track, nullptr);
			ASSERT_EQ(Track->GetAllSections().Num(), 1);
			UMovieSceneSection* Section = Track->GetAllSections()[0];
			EXPECT_TRUE(Section->IsIn(Sequence));
			EXPECT_FALSE(Section->HasStartFrame());
			FMovieSceneDoubleChannel* X = Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>()[0];
			ASSERT_EQ(X->GetNumKeys(), 1);
			EXPECT_EQ(X->GetTimes()[0].Value, 1000);
			EXPECT_EQ(X->GetValues()[0].Value, 42.5);

			UMovieSceneTrack* Cuts = MovieScene->GetCameraCutTrack();
			ASSERT_NE(Cast<UMovieSceneCameraCutTrack>(Cuts), nullptr);
			ASSERT_EQ(Cuts->GetAllSections().Num(), 1);
			UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(Cuts->GetAllSections()[0]);
			ASSERT_NE(Cut, nullptr);
			// The cut runs from its start to the end of the playback range.
			EXPECT_EQ(Cut->GetRange(), TRange<FFrameNumber>(FFrameNumber(20000), FFrameNumber(150000)));
			EXPECT_EQ(Cut->GetCameraBindingID().GetGuid(), CameraGuid);
		}

		FString Filename;
		FGuid CameraGuid;
	};
} // namespace

TEST_F(FSequencePackageTest, ASavedSequenceLoadsBackByItsPathAfterItLeftMemory)
{
	ULevelSequence* Sequence = MakeSequence();
	UPackage* Package = Sequence->GetOutermost();
	// Set dirty before saving, so the check below shows that the save clears it.
	Package->SetDirtyFlag(true);
	FSavePackageArgs Args;
	ASSERT_TRUE(UPackage::SavePackage(Package, Sequence, *Filename, Args));
	EXPECT_TRUE(FPackageName::DoesPackageExist(PackageName));
	EXPECT_FALSE(Package->IsDirty());
	EXPECT_FALSE(Package->HasAnyPackageFlags(PKG_NewlyCreated));
	Unload();
	// The package must be gone before the load, so the load that follows really reads the file.
	ASSERT_EQ(FindPackage(nullptr, PackageName), nullptr);

	const FSoftObjectPath Path(TEXT("/Game/Tests/SavedSeq.SavedSeq"));
	ULevelSequence* Loaded = Cast<ULevelSequence>(Path.TryLoad());
	ExpectSameSequence(Loaded);
	EXPECT_FALSE(Loaded->GetOutermost()->IsDirty());
	// Loading by path again finds the object already in memory and returns the same instance.
	EXPECT_EQ(LoadObject<ULevelSequence>(nullptr, TEXT("/Game/Tests/SavedSeq.SavedSeq")), Loaded);

	// An actor that names the asset finds it the same way.
	Unload();
	// The package was unloaded again, so GetSequence has to load the asset from LevelSequenceAsset
	// itself.
	ALevelSequenceActor* Actor = NewObject<ALevelSequenceActor>(GetTransientPackage());
	Actor->LevelSequenceAsset = Path;
	ExpectSameSequence(Actor->GetSequence());
	Actor->MarkAsGarbage();
}

TEST_F(FSequencePackageTest, ADuplicateOwnsCopiesOfEverythingInsideTheSequence)
{
	ULevelSequence* Sequence = MakeSequence();
	UPackage* Other = CreatePackage(TEXT("/Game/Tests/SavedSeqCopy"));
	// The copy goes into a different package under a new name. ExpectSameSequence passing for it
	// means its inner objects sit inside the copy.
	ULevelSequence* Copy = DuplicateObject(Sequence, Other, FName(TEXT("Copy")));
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->GetName(), TEXT("Copy"));
	ExpectSameSequence(Copy);
	// Distinct movie scene and template pointers show the inner objects were copied, not shared.
	EXPECT_NE(Copy->GetMovieScene(), Sequence->GetMovieScene());
	EXPECT_NE(Copy->GetMovieScene()->GetSpawnable(0).GetObjectTemplate(),
	          Sequence->GetMovieScene()->GetSpawnable(0).GetObjectTemplate());

	// Changing the copy leaves the original alone.
	Copy->GetMovieScene()->SetDisplayRate(FFrameRate(60, 1));
	EXPECT_EQ(Sequence->GetMovieScene()->GetDisplayRate(), FFrameRate(24, 1));
	// Only the copy's package is discarded here. The original's is removed by TearDown through
	// Unload.
	Other->MarkAsGarbage();
}

TEST_F(FSequencePackageTest, FilesThatAreNotPackagesLoadNothing)
{
	ULevelSequence* Sequence = MakeSequence();
	FSavePackageArgs Args;
	// Saves a valid package, unloads it, and reads the file back as text to build the bad cases
	// from.
	ASSERT_TRUE(UPackage::SavePackage(Sequence->GetOutermost(), Sequence, *Filename, Args));
	Unload();
	FString Good;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Good, *Filename));

	struct FCase
	{
		const TCHAR* What;
		FString Text;
	};
	// Each bad copy is the valid text with one substitution, which changes an object's outer, the
	// sequence's class path, its name, or the MovieScene reference.
	FString BadOuter = Good;
	BadOuter.ReplaceInline(TEXT("\"outer\": -1"), TEXT("\"outer\": 5"));
	FString BadClass = Good;
	BadClass.ReplaceInline(TEXT("/Script/LevelSequence.LevelSequence\""), TEXT("/Script/CoreUObject.Package\""));
	FString BadName = Good;
	BadName.ReplaceInline(TEXT("\"name\": \"SavedSeq\""), TEXT("\"name\": \"../SavedSeq\""));
	FString BadReference = Good;
	BadReference.ReplaceInline(TEXT("\"MovieScene\": 1"), TEXT("\"MovieScene\": 99999"));
	const FCase Cases[] = {
	    {TEXT("truncated"), Good.Left(Good.Len() / 2)},
	    {TEXT("not JSON"), TEXT("PK\x03\x04 binary")},
	    {TEXT("other version"), TEXT("{\"version\": 7, \"objects\": []}")},
	    {TEXT("outer after its object"), BadOuter},
	    {TEXT("class that cannot be loaded"), BadClass},
	    {TEXT("name with a path in it"), BadName},
	    {TEXT("reference past the objects"), BadReference},
	};
	for (const FCase& Case : Cases)
	{
		// Each case overwrites the package file. Loading must return null and leave no sequence at
		// the asset path. Unload then clears anything a failed load left behind before the next
		// case.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Filename));
		EXPECT_EQ(LoadPackage(nullptr, PackageName, LOAD_None), nullptr) << Case.What;
		EXPECT_EQ(FindObject<ULevelSequence>(nullptr, TEXT("/Game/Tests/SavedSeq.SavedSeq")), nullptr) << Case.What;
		Unload();
	}
}
