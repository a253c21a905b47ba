// The queue engine subsystem, its jobs and their configurations, and the executors' life cycle.

#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "Engine/Engine.h"
#include "EngineUtils.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostEditor.h"
#include "Host/HostLoop.h"
#include "MoviePipelineDeferredPasses.h"
#include "MoviePipelineEXROutput.h"
#include "MoviePipelineImageSequenceOutput.h"
#include "MoviePipelineInProcessExecutor.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePIEExecutor.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "MovieScene.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
	// Drives the movie render queue engine subsystem inside a host editor. Jobs are allocated and
	// deleted on its queue, each job's primary configuration finds or adds settings by class, and
	// executor classes are resolved by path. Executors run the queue while FHostLoop pumps ticks
	// until their finished delegates fire. The fixture resets the loop and starts the editor
	// before each test, shuts it down afterwards, and keeps the subsystem pointer that every test
	// uses. The rendering tests load the sample level, point a job at a level sequence, and read
	// back the files the job reports to check frame counts, camera cuts, spawned actors and how
	// camera exposure bias changes pixels.
	class FMovieRenderQueueTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostLoop::Reset();
			FHostEditor::Start();
			Subsystem = GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
			ASSERT_NE(Subsystem, nullptr);
		}
		void TearDown() override { FHostEditor::Shutdown(); }

		// This is set in SetUp from GEngine, and the assert there stops a test before its body can
		// run with a null pointer.
		UMoviePipelineQueueEngineSubsystem* Subsystem = nullptr;
	};

	/** Records the finished event: how often it came, its flag, and whether the queue was idle by then. */
	struct FFinishedRecord
	{
		// Count catches a repeated event, and bQueueIdleWhenRaised is read inside the handler
		// rather than after pumping.
		int32 Count = 0;
		bool bSuccess = false;
		bool bQueueIdleWhenRaised = false;
	};
} // namespace

// The engine declares its jobs beside the queue and its graph members beside the graph, and has no headers of
// their own for them; a queue allocates a job only of a class it is given.
#if __has_include("MoviePipelineExecutorJob.h") || __has_include("Graph/MovieGraphMember.h")
#error "jobs and graph members are declared in MoviePipelineQueue.h and Graph/MovieGraphConfig.h"
#endif

namespace
{
	// This is true only if AllocateNewJob can be called with no argument; the static_assert below
	// requires it to be false, so adding a default class argument would break the build.
	template <class QueueType> constexpr bool AllocatesWithoutClass = requires(QueueType& Queue)
	{
		Queue.AllocateNewJob();
	};
} // namespace

TEST_F(FMovieRenderQueueTest, JobsAreAllocatedInOrderAndDeleted)
{
	static_assert(!AllocatesWithoutClass<UMoviePipelineQueue>);
	UMoviePipelineQueue* Queue = Subsystem->GetQueue();
	ASSERT_NE(Queue, nullptr);
	UMoviePipelineExecutorJob* First = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	UMoviePipelineExecutorJob* Second = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	ASSERT_TRUE(First && Second);
	EXPECT_EQ(Queue->GetJobs(), (TArray<UMoviePipelineExecutorJob*>{First, Second}));

	Queue->DeleteJob(First);
	Queue->DeleteJob(First); // a job no longer queued is ignored
	EXPECT_EQ(Queue->GetJobs(), (TArray<UMoviePipelineExecutorJob*>{Second}));
	// A null class, or a class that is not a job, gives no job.
	EXPECT_EQ(Queue->AllocateNewJob(nullptr), nullptr);
	EXPECT_EQ(Queue->AllocateNewJob(TSubclassOf<UMoviePipelineExecutorJob>(UMoviePipelineQueue::StaticClass())),
	          nullptr);
	Queue->DeleteAllJobs();
	EXPECT_EQ(Queue->GetJobs().Num(), 0);
}

TEST_F(FMovieRenderQueueTest, ConfigurationFindsOrAddsOneSettingPerClass)
{
	UMoviePipelineExecutorJob* Job = Subsystem->GetQueue()->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
	// GetConfiguration returns the same object on each call, so settings added through it stay
	// with the job.
	ASSERT_EQ(Config, Job->GetConfiguration());

	UMoviePipelineOutputSetting* Output =
	    Cast<UMoviePipelineOutputSetting>(Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()));
	ASSERT_NE(Output, nullptr);
	// A second call for the same class returns the existing setting instead of adding another.
	EXPECT_EQ(Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()), Output);
	// These are the defaults a new output setting starts with: 1920x1080, and a directory built
	// from the project_dir token.
	EXPECT_EQ(Output->OutputResolution, FIntPoint(1920, 1080));
	EXPECT_EQ(Output->OutputDirectory.Path, TEXT("{project_dir}/Saved/MovieRenders/"));

	// Found by a base class; abstract classes are never made.
	UMoviePipelineSetting* Pass = Config->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
	// Looking up the abstract base UMoviePipelineRenderPass returns the deferred pass added above,
	// and FindOrAdd finds that pass instead of making a new one.
	EXPECT_EQ(Config->FindSettingByClass(UMoviePipelineRenderPass::StaticClass()), Pass);
	EXPECT_EQ(Config->FindOrAddSettingByClass(UMoviePipelineRenderPass::StaticClass()), Pass);
	// No subclass of this abstract base has been added, and the base itself cannot be made, so
	// null comes back.
	EXPECT_EQ(Config->FindOrAddSettingByClass(UMoviePipelineImageSequenceOutputBase::StaticClass()), nullptr);

	// A disabled setting is only found when asked for.
	UMoviePipelineSetting* Jpeg = Config->FindOrAddSettingByClass(UMoviePipelineImageSequenceOutput_JPG::StaticClass());
	Jpeg->SetIsEnabled(false);
	EXPECT_EQ(Config->FindSettingByClass(UMoviePipelineImageSequenceOutput_JPG::StaticClass()), nullptr);
	// The extra true argument widens the search to include disabled settings.
	EXPECT_EQ(Config->FindSettingByClass(UMoviePipelineImageSequenceOutput_JPG::StaticClass(), true), Jpeg);
}

TEST_F(FMovieRenderQueueTest, ExecutorsAreFoundByClassPath)
{
	const struct
	{
		const TCHAR* Path;
		UClass* Expected;
	} Cases[] = {
	    {TEXT("/Script/MovieRenderPipelineEditor.MoviePipelinePIEExecutor"), UMoviePipelinePIEExecutor::StaticClass()},
	    {TEXT("/Script/MovieRenderPipelineCore.MoviePipelineInProcessExecutor"),
	     UMoviePipelineInProcessExecutor::StaticClass()},
	    {TEXT("/Script/MovieRenderPipelineCore.NoSuchExecutor"), nullptr},
	};
	for (const auto& Case : Cases)
	{
		// With the executor base, StaticLoadClass returns null for a path that names no class, so
		// the last case expects null.
		EXPECT_EQ(StaticLoadClass(UMoviePipelineExecutorBase::StaticClass(), nullptr, Case.Path), Case.Expected)
		    << *FString(Case.Path);
	}
	// This process does not load the codec modules: their outputs cannot be found.
	EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr,
	                          TEXT("/Script/MovieRenderPipelineMP4Encoder.MoviePipelineMP4EncoderOutput")),
	          nullptr);
}

TEST_F(FMovieRenderQueueTest, AnEmptyQueueFinishesOnALaterTickWithTheQueueIdle)
{
	FFinishedRecord Record;
	// The queue is empty here: the executor starts at once but only reports on a later tick.
	UMoviePipelineExecutorBase* Executor = Subsystem->RenderQueueWithExecutor(UMoviePipelinePIEExecutor::StaticClass());
	ASSERT_NE(Executor, nullptr);
	// The handler calls IsRendering itself so that it records the subsystem's state at the moment
	// the event fires.
	Executor->OnExecutorFinished().AddLambda(
	    [this, &Record](UMoviePipelineExecutorBase*, bool bSuccess)
	    {
		    ++Record.Count;
		    Record.bSuccess = bSuccess;
		    Record.bQueueIdleWhenRaised = !Subsystem->IsRendering();
	    });
	EXPECT_TRUE(Subsystem->IsRendering());
	EXPECT_EQ(Subsystem->GetActiveExecutor(), Executor);
	// A second render is refused while the first runs.
	EXPECT_EQ(Subsystem->RenderQueueWithExecutor(UMoviePipelineInProcessExecutor::StaticClass()), nullptr);
	// Nothing has been raised yet, because finishing waits for a pumped tick.
	EXPECT_EQ(Record.Count, 0);

	// PumpUntil keeps ticking until the predicate holds, and the assert fails if the 10.0 limit
	// passes first.
	ASSERT_TRUE(FHostLoop::PumpUntil([&Record] { return Record.Count > 0; }, 10.0));
	EXPECT_TRUE(Record.bSuccess);
	EXPECT_TRUE(Record.bQueueIdleWhenRaised);
	EXPECT_FALSE(Subsystem->IsRendering());
	// Three more ticks confirm that the finished event is raised only once.
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FHostLoop::Pump();
	}
	EXPECT_EQ(Record.Count, 1);
}

TEST_F(FMovieRenderQueueTest, AJobThatCannotRenderFailsAndTheNextOneStillRuns)
{
	UMoviePipelineQueue* Queue = Subsystem->GetQueue();
	UMoviePipelineExecutorJob* NoSequence = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	NoSequence->JobName = TEXT("NoSequence");
	// NoSequence has a render pass but no sequence, while NoPass has neither; the test expects
	// NoPass's message to name the pass, so the pass is checked before the sequence.
	NoSequence->GetConfiguration()->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
	UMoviePipelineExecutorJob* NoPass = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	NoPass->JobName = TEXT("NoPass");
	UMoviePipelineExecutorJob* Disabled = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	// A disabled job is skipped: it produces no job report and is left unconsumed.
	Disabled->SetIsEnabled(false);

	TArray<FMoviePipelineOutputData> Jobs;
	FFinishedRecord Record;
	UMoviePipelineExecutorBase* Executor =
	    Subsystem->RenderQueueWithExecutor(UMoviePipelineInProcessExecutor::StaticClass());
	Executor->OnIndividualJobFinished().AddLambda([&Jobs](FMoviePipelineOutputData Data) { Jobs.Add(Data); });
	Executor->OnExecutorFinished().AddLambda(
	    [&Record](UMoviePipelineExecutorBase*, bool bSuccess)
	    {
		    ++Record.Count;
		    Record.bSuccess = bSuccess;
	    });
	ASSERT_TRUE(FHostLoop::PumpUntil([&Record] { return Record.Count > 0; }, 10.0));
	// One failed job makes the whole run report failure, even though the later job still ran.
	EXPECT_FALSE(Record.bSuccess);
	ASSERT_EQ(Jobs.Num(), 2);
	EXPECT_EQ(Jobs[0].Job, NoSequence);
	EXPECT_FALSE(Jobs[0].bSuccess);
	EXPECT_EQ(Jobs[0].ErrorMessage, TEXT("The job 'NoSequence' names no level sequence."));
	EXPECT_EQ(Jobs[1].Job, NoPass);
	EXPECT_EQ(Jobs[1].ErrorMessage, TEXT("The job's configuration has no render pass."));
	EXPECT_TRUE(NoSequence->IsConsumed());
	EXPECT_FALSE(Disabled->IsConsumed());
}

TEST_F(FMovieRenderQueueTest, CancellingSkipsTheJobsNotStartedAndReportsFailure)
{
	UMoviePipelineQueue* Queue = Subsystem->GetQueue();
	UMoviePipelineExecutorJob* First = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	UMoviePipelineExecutorJob* Second = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	FFinishedRecord Record;
	UMoviePipelineExecutorBase* Executor = Subsystem->RenderQueueWithExecutor(UMoviePipelinePIEExecutor::StaticClass());
	Executor->OnExecutorFinished().AddLambda(
	    [&Record](UMoviePipelineExecutorBase*, bool bSuccess)
	    {
		    ++Record.Count;
		    Record.bSuccess = bSuccess;
	    });
	// Cancelling before any tick means neither job starts, so neither is consumed.
	Executor->CancelAllJobs();
	ASSERT_TRUE(FHostLoop::PumpUntil([&Record] { return Record.Count > 0; }, 10.0));
	EXPECT_FALSE(Record.bSuccess);
	EXPECT_FALSE(First->IsConsumed());
	EXPECT_FALSE(Second->IsConsumed());
	EXPECT_FALSE(Subsystem->IsRendering());
}

TEST_F(FMovieRenderQueueTest, AJobPlaysItsSequenceAndRendersEachFrameThroughTheCutsCamera)
{
	FString Error;
	ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << *Error;
	UWorld* World = GEditor->GetEditorWorldContext().World();
	const FString OutputDir =
	    FPaths::Combine(FString(OSTRA_BINARY_DIR), TEXT("MovieRenderQueueTests"), TEXT("SequenceJob"));
	// Old frames are removed so that OutputFiles and the prefix check only see this run's files.
	IFileManager::Get().DeleteDirectory(*OutputDir, false, true);

	UMoviePipelineExecutorJob* Job = Subsystem->GetQueue()->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	Job->JobName = TEXT("Lobby");
	Job->Sequence = FSoftObjectPath(TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"));
	UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
	Config->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
	Config->FindOrAddSettingByClass(UMoviePipelineImageSequenceOutput_PNG::StaticClass());
	UMoviePipelineOutputSetting* Output =
	    Cast<UMoviePipelineOutputSetting>(Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()));
	ASSERT_NE(Output, nullptr);
	Output->OutputDirectory.Path = OutputDir;
	Output->OutputResolution = FIntPoint(64, 36);
	// Frames 46 to 49: the last two of the wide cut, the first two of the close one.
	Output->bUseCustomPlaybackRange = true;
	Output->CustomStartFrame = 46;
	// CustomEndFrame is exclusive: 46 to 50 renders frames 46, 47, 48 and 49, giving four PNG
	// files.
	Output->CustomEndFrame = 50;

	TArray<FMoviePipelineOutputData> Jobs;
	bool bFinished = false;
	UMoviePipelineExecutorBase* Executor =
	    Subsystem->RenderQueueWithExecutor(UMoviePipelineInProcessExecutor::StaticClass());
	Executor->OnIndividualJobFinished().AddLambda([&Jobs](FMoviePipelineOutputData Data) { Jobs.Add(Data); });
	Executor->OnExecutorFinished().AddLambda([&bFinished](UMoviePipelineExecutorBase*, bool) { bFinished = true; });
	ASSERT_TRUE(FHostLoop::PumpUntil([&bFinished] { return bFinished; }, 60.0));
	ASSERT_EQ(Jobs.Num(), 1);
	ASSERT_TRUE(Jobs[0].bSuccess) << *Jobs[0].ErrorMessage;
	ASSERT_EQ(Jobs[0].OutputFiles.Num(), 4);
	TArray<TArray<uint8>> Frames;
	// Files are read in the reported order, so Frames[1] is frame 47 and Frames[2] is frame 48.
	for (const FString& File : Jobs[0].OutputFiles)
	{
		EXPECT_TRUE(File.StartsWith(OutputDir)) << *File;
		TArray<uint8> Bytes;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *File)) << *File;
		Frames.Add(MoveTemp(Bytes));
	}
	// The cut changes the camera between the second and the third frame.
	EXPECT_NE(Frames[1], Frames[2]);

	// The cameras the sequence spawned and the actor that played it leave with the job.
	int32 Cameras = 0;
	// This counts camera actors left in the editor world after the job; none may remain.
	for (TActorIterator<ACineCameraActor> It(World); It; ++It)
	{
		++Cameras;
	}
	EXPECT_EQ(Cameras, 0);
	int32 SequenceActors = 0;
	// This counts level sequence actors in the editor world, and exactly one is expected.
	for (TActorIterator<ALevelSequenceActor> It(World); It; ++It)
	{
		++SequenceActors;
	}
	EXPECT_EQ(SequenceActors, 1);
}

TEST_F(FMovieRenderQueueTest, TheCamerasExposureBiasScalesTheLightOfItsFrames)
{
	FString Error;
	ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << *Error;
	ULevelSequence* Sequence = LoadObject<ULevelSequence>(nullptr, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"));
	ASSERT_NE(Sequence, nullptr);
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	const FString OutputDir =
	    FPaths::Combine(FString(OSTRA_BINARY_DIR), TEXT("MovieRenderQueueTests"), TEXT("ExposureBias"));

	/** Frame 10 of the sequence rendered through cameras with this post-process setup, in linear light. */
	auto RenderWith = [&](bool bOverride, float Bias, float Weight, TArray<FLinearColor>& OutPixels)
	{
		// Each spawnable's template must be a cine camera; editing the template means the camera
		// the sequence spawns during the render carries these settings.
		for (int32 Index = 0; Index < MovieScene->GetSpawnableCount(); ++Index)
		{
			ACineCameraActor* Template = Cast<ACineCameraActor>(MovieScene->GetSpawnable(Index).GetObjectTemplate());
			ASSERT_NE(Template, nullptr);
			UCineCameraComponent* Camera = Template->GetCineCameraComponent();
			Camera->PostProcessSettings.bOverride_AutoExposureBias = bOverride;
			Camera->PostProcessSettings.AutoExposureBias = Bias;
			Camera->PostProcessBlendWeight = Weight;
		}
		// The folder is cleared so that the job's single output file belongs to this render.
		IFileManager::Get().DeleteDirectory(*OutputDir, false, true);
		UMoviePipelineExecutorJob* Job =
		    Subsystem->GetQueue()->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
		Job->Sequence = FSoftObjectPath(Sequence);
		UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
		Config->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
		Config->FindOrAddSettingByClass(UMoviePipelineImageSequenceOutput_EXR::StaticClass());
		UMoviePipelineOutputSetting* Output = Cast<UMoviePipelineOutputSetting>(
		    Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()));
		Output->OutputDirectory.Path = OutputDir;
		Output->OutputResolution = FIntPoint(16, 9);
		Output->bUseCustomPlaybackRange = true;
		// A start of 10 and an end of 11 render frame 10 alone, so one EXR file is expected.
		Output->CustomStartFrame = 10;
		Output->CustomEndFrame = 11;
		TArray<FMoviePipelineOutputData> Jobs;
		bool bFinished = false;
		UMoviePipelineExecutorBase* Executor =
		    Subsystem->RenderQueueWithExecutor(UMoviePipelineInProcessExecutor::StaticClass());
		Executor->OnIndividualJobFinished().AddLambda([&Jobs](FMoviePipelineOutputData Data) { Jobs.Add(Data); });
		Executor->OnExecutorFinished().AddLambda([&bFinished](UMoviePipelineExecutorBase*, bool) { bFinished = true; });
		ASSERT_TRUE(FHostLoop::PumpUntil([&bFinished] { return bFinished; }, 60.0));
		// Jobs are deleted before the next call so that each render runs only its own job.
		Subsystem->GetQueue()->DeleteAllJobs();
		ASSERT_EQ(Jobs.Num(), 1);
		ASSERT_EQ(Jobs[0].OutputFiles.Num(), 1);
		FImage Image;
		ASSERT_TRUE(FImageUtils::LoadImage(*Jobs[0].OutputFiles[0], Image));
		// The image is converted to linear float so that brightness can be compared directly with
		// the scale factors.
		Image.ChangeFormat(ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		OutPixels = TArray<FLinearColor>(Image.AsRGBA32F().GetData(), int32(Image.GetNumPixels()));
	};
	TArray<FLinearColor> Plain;
	// This is the baseline render: override off, no bias and full weight.
	RenderWith(false, 0.0f, 1.0f, Plain);
	// A 16 by 9 output gives 144 pixels.
	ASSERT_EQ(Plain.Num(), 16 * 9);
	// Scale is 2 raised to bias times weight when the override flag is set, and 1 otherwise: bias
	// 1 gives 2, bias -2 gives 0.25, bias 2 at weight 0.5 gives 2, and weight 0 gives 1.
	const struct
	{
		const char* Name;
		bool bOverride;
		float Bias;
		float Weight;
		float Scale;
	} Cases[] = {
	    {"one stop up", true, 1.0f, 1.0f, 2.0f},   {"two stops down", true, -2.0f, 1.0f, 0.25f},
	    {"half weighted", true, 2.0f, 0.5f, 2.0f}, {"without its override flag", false, 3.0f, 1.0f, 1.0f},
	    {"at no weight", true, 3.0f, 0.0f, 1.0f},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FLinearColor> Pixels;
		RenderWith(Case.bOverride, Case.Bias, Case.Weight, Pixels);
		ASSERT_EQ(Pixels.Num(), Plain.Num());
		for (int32 Index = 0; Index < Pixels.Num(); ++Index)
		{
			// The tone curve still limits the frame to 1.
			const float Expected = FMath::Min(Plain[Index].G * Case.Scale, 1.0f);
			// The tolerance is 0.002 plus 0.2 percent of the expected value, so an expected value
			// of 0.5 allows 0.003; only the green channel is compared.
			ASSERT_NEAR(Pixels[Index].G, Expected, 2e-3f + Expected * 2e-3f) << Index;
		}
	}
	// This removes the last render's files once every case has run.
	IFileManager::Get().DeleteDirectory(*OutputDir, false, true);
}
