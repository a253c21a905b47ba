// Movie scenes: bindings and their tracks, keyed channels and camera cuts.

#include "Camera/CameraActor.h"
#include "Channels/MovieSceneDoubleChannel.h"
#include "Host/HostObjects.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>
#include <type_traits>
#include <utility>

namespace
{
	// Each test gets a fresh initialized level sequence in the package /Game/Tests/Seq. TearDown
	// marks that package as garbage and runs a collection.
	class FMovieSceneTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Package = CreatePackage(TEXT("/Game/Tests/Seq"));
			Sequence = NewObject<ULevelSequence>(Package, TEXT("Seq"));
			Sequence->Initialize();
			MovieScene = Sequence->GetMovieScene();
		}
		void TearDown() override
		{
			Package->MarkAsGarbage();
			FHostObjects::CollectGarbage();
		}

		UPackage* Package = nullptr;
		ULevelSequence* Sequence = nullptr;
		UMovieScene* MovieScene = nullptr;
	};
} // namespace

TEST_F(FMovieSceneTest, ANewLevelSequenceHasItsRatesAndNoBindings)
{
	ASSERT_NE(MovieScene, nullptr);
	EXPECT_EQ(MovieScene->GetOuter(), Sequence);
	// Initialize supplies these defaults: 24000 ticks per second, a 30 fps display rate, no
	// bindings and no camera cut track.
	EXPECT_EQ(MovieScene->GetTickResolution(), FFrameRate(24000, 1));
	EXPECT_EQ(MovieScene->GetDisplayRate(), FFrameRate(30, 1));
	EXPECT_EQ(MovieScene->GetPossessableCount(), 0);
	EXPECT_EQ(MovieScene->GetSpawnableCount(), 0);
	EXPECT_EQ(MovieScene->GetCameraCutTrack(), nullptr);
}

TEST_F(FMovieSceneTest, BindingsKeepTheirNamesClassesTemplatesAndTracks)
{
	// AddPossessable records a name and a class and binds no object.
	const FGuid Possessed = MovieScene->AddPossessable(TEXT("CineCam_Wide"), ACameraActor::StaticClass());
	// The template's outer starts as the transient package. After AddSpawnable it is the movie
	// scene.
	ACameraActor* Template = NewObject<ACameraActor>(GetTransientPackage());
	const FGuid Spawned = MovieScene->AddSpawnable(TEXT("SpawnedCam"), *Template);
	ASSERT_TRUE(Possessed.IsValid());
	ASSERT_TRUE(Spawned.IsValid());
	EXPECT_NE(Possessed, Spawned);

	EXPECT_EQ(MovieScene->GetPossessable(0).GetName(), TEXT("CineCam_Wide"));
	EXPECT_EQ(MovieScene->GetPossessable(0).GetPossessedObjectClass(), ACameraActor::StaticClass());
	EXPECT_EQ(MovieScene->GetSpawnable(0).GetObjectTemplate(), Template);
	// The movie scene owns its templates, so they travel with the sequence.
	EXPECT_EQ(Template->GetOuter(), MovieScene);

	UMovieScene3DTransformTrack* Track = MovieScene->AddTrack<UMovieScene3DTransformTrack>(Spawned);
	ASSERT_NE(Track, nullptr);
	EXPECT_EQ(MovieScene->FindTrack<UMovieScene3DTransformTrack>(Spawned), Track);
	// Only the spawnable's binding has a track. AddTrack returns null for a guid that names no
	// binding instead of creating one.
	EXPECT_EQ(MovieScene->FindTrack<UMovieScene3DTransformTrack>(Possessed), nullptr);
	EXPECT_EQ(MovieScene->AddTrack<UMovieScene3DTransformTrack>(FGuid::NewGuid()), nullptr);
	ASSERT_EQ(MovieScene->GetBindings().Num(), 2);
	// Bindings are listed in the order they were added, so index 1 is the spawnable's.
	EXPECT_EQ(MovieScene->GetBindings()[1].GetTracks().Num(), 1);

	UMovieSceneSection* Section = Track->CreateNewSection();
	ASSERT_NE(Cast<UMovieScene3DTransformSection>(Section), nullptr);
	// CreateNewSection does not attach the section. Adding it twice keeps one entry.
	EXPECT_FALSE(Track->HasSection(*Section));
	Track->AddSection(*Section);
	Track->AddSection(*Section);
	EXPECT_EQ(Track->GetAllSections().Num(), 1);
	// A 3D transform section exposes nine double channels.
	EXPECT_EQ(Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>().Num(), 9);
}

TEST_F(FMovieSceneTest, ChannelsInterpolateBetweenKeysAndFallBackToTheirDefault)
{
	FMovieSceneDoubleChannel Channel;
	double Value = -1.0;
	// With no keys and no default, Evaluate reports failure.
	EXPECT_FALSE(Channel.Evaluate(FFrameTime(0), Value));
	Channel.SetDefault(7.0);
	ASSERT_TRUE(Channel.Evaluate(FFrameTime(0), Value));
	EXPECT_EQ(Value, 7.0);

	Channel.AddLinearKey(FFrameNumber(100), 10.0);
	Channel.AddConstantKey(FFrameNumber(200), 30.0);
	Channel.AddCubicKey(FFrameNumber(300), 50.0);
	// This key is added last but lands first, because keys are kept in time order.
	Channel.AddLinearKey(FFrameNumber(0), 0.0);
	ASSERT_EQ(Channel.GetNumKeys(), 4);
	struct FCase
	{
		double Frame;
		double Expected;
	};
	// Before the first key, the first value holds (0). Frame 50 lies on the linear segment from 0
	// to 10, giving 5. Frame 150 lies between the linear key at 100 and the key at 200, giving 20.
	// From the constant key at 200 the value stays 30 until 300. After the last key it holds 50.
	const FCase Cases[] = {{-50, 0.0},  {0, 0.0},    {50, 5.0},   {100, 10.0},
	                       {150, 20.0}, {250, 30.0}, {300, 50.0}, {900, 50.0}};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Channel.Evaluate(FFrameTime::FromDecimal(Case.Frame), Value));
		EXPECT_NEAR(Value, Case.Expected, 1e-9) << Case.Frame;
	}

	// A cubic segment passes through both of its keys and stays between them when they are monotonic.
	FMovieSceneDoubleChannel Smooth;
	Smooth.AddCubicKey(FFrameNumber(0), 0.0);
	Smooth.AddCubicKey(FFrameNumber(10), 1.0);
	for (int32 Frame = 0; Frame <= 10; ++Frame)
	{
		ASSERT_TRUE(Smooth.Evaluate(FFrameTime(Frame), Value));
		EXPECT_GE(Value, 0.0);
		EXPECT_LE(Value, 1.0);
	}
	Smooth.Evaluate(FFrameTime(5), Value);
	// Frame 5 is halfway between two cubic keys, and the curve gives exactly the midpoint value,
	// 0.5.
	EXPECT_NEAR(Value, 0.5, 1e-9);
}

TEST_F(FMovieSceneTest, NewCameraCutsRunToTheNextCutAndShortenTheOneTheyInterrupt)
{
	// This overload takes a start and a length, so 0 and 300 give [0, 300).
	MovieScene->SetPlaybackRange(FFrameNumber(0), 300);
	EXPECT_EQ(MovieScene->GetPlaybackRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(300)));
	UMovieSceneCameraCutTrack* Track =
	    Cast<UMovieSceneCameraCutTrack>(MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
	ASSERT_NE(Track, nullptr);
	// A second request returns the existing camera cut track.
	EXPECT_EQ(MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()), Track);

	const FGuid A = FGuid::NewGuid(), B = FGuid::NewGuid(), C = FGuid::NewGuid();
	// Cuts are added out of order: A at 0, C at 200, then B at 120. Each cut runs to the next
	// cut's start, or to the end of the playback range if none follows. Adding a cut shortens the
	// cut it lands inside: B cuts A back to 120 and itself runs to 200.
	UMovieSceneCameraCutSection* First =
	    Track->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(A), FFrameNumber(0));
	UMovieSceneCameraCutSection* Last =
	    Track->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(C), FFrameNumber(200));
	UMovieSceneCameraCutSection* Middle =
	    Track->AddNewCameraCut(UE::MovieScene::FRelativeObjectBindingID(B), FFrameNumber(120));
	EXPECT_EQ(First->GetRange(), TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(120)));
	EXPECT_EQ(Middle->GetRange(), TRange<FFrameNumber>(FFrameNumber(120), FFrameNumber(200)));
	EXPECT_EQ(Last->GetRange(), TRange<FFrameNumber>(FFrameNumber(200), FFrameNumber(300)));
	EXPECT_EQ(Middle->GetCameraBindingID().GetGuid(), B);
	// A binding ID built from a guid alone refers to the root sequence.
	EXPECT_EQ(Middle->GetCameraBindingID().GetRelativeSequenceID(), MovieSceneSequenceID::Root);
	EXPECT_EQ(Middle->GetInclusiveStartFrame().Value, 120);
	EXPECT_EQ(Middle->GetExclusiveEndFrame().Value, 200);
}

namespace
{
	// Each requires-expression is true only if the expression compiles for the given type. That
	// lets the static_asserts below show that something does not compile without breaking the
	// build.
	template <class SceneType> constexpr bool HandsOutPossessables = requires(SceneType& Scene)
	{
		Scene.GetPossessable(0);
	};
	template <class SceneType> constexpr bool HandsOutSpawnables = requires(SceneType& Scene)
	{
		Scene.GetSpawnable(0);
	};
	template <class BindingType> constexpr bool ExposesFields = requires(BindingType& Binding)
	{
		Binding.Guid;
		Binding.Name;
	};
} // namespace

// As in the engine, a movie scene hands out its bindings by index only when it is writable, a binding is read
// and changed through its accessors alone, a read-only spawnable gives a read-only template, and a possessable
// names its class as the class itself (null while it is not in memory), not as a path to load: code that leans
// on more does not compile there.
TEST_F(FMovieSceneTest, BindingsAreReadAsTheEngineHandsThemOut)
{
	static_assert(HandsOutPossessables<UMovieScene> && HandsOutSpawnables<UMovieScene>);
	static_assert(!HandsOutPossessables<const UMovieScene> && !HandsOutSpawnables<const UMovieScene>);
	// Guid and Name must not be reachable as data members of either binding type.
	static_assert(!ExposesFields<FMovieScenePossessable> && !ExposesFields<FMovieSceneSpawnable>);
	// A const spawnable gives a const template, and a non-const spawnable gives a mutable one.
	static_assert(
	    std::is_same_v<decltype(std::declval<const FMovieSceneSpawnable&>().GetObjectTemplate()), const UObject*>);
	static_assert(std::is_same_v<decltype(std::declval<FMovieSceneSpawnable&>().GetObjectTemplate()), UObject*>);
	static_assert(std::is_same_v<decltype(std::declval<const FMovieScenePossessable&>().GetPossessedObjectClass()),
	                             const UClass*>);

	FMovieScenePossessable Possessable(TEXT("Cam"), ACameraActor::StaticClass());
	EXPECT_EQ(Possessable.GetPossessedObjectClass(), ACameraActor::StaticClass());
	// A null class is accepted and read back as null.
	Possessable.SetPossessedObjectClass(nullptr);
	EXPECT_EQ(Possessable.GetPossessedObjectClass(), nullptr);
}
