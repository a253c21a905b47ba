// Rendering camera cuts to clips: one job per cut over the cut's own frames, named from the template,
// one editor tick apart; the start checks; failed cuts; and Stop.

#include "VideoRenderTestSupport.h"

#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "Editor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "LevelSequence.h"
#include "Misc/Paths.h"
#include "MoviePipelineAppleProResOutput.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineInProcessExecutor.h"
#include "MoviePipelineMP4EncoderOutput.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "UObject/Package.h"

using namespace OstraVideoRenderTest;

namespace
{
	// Returns the engine's movie pipeline queue subsystem, which the tests read to see which jobs
	// are queued and whether a render is running.
	UMoviePipelineQueueEngineSubsystem* QueueSubsystem()
	{
		return GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
	}
} // namespace

// Three cuts render with a template that names each clip from the sequence, the cut and the
// version. The versions map gives cut 0 version 5 and cut 1 version 0. The expected files show
// that version 0 comes out as v1, the same as cut 2, which has no entry.
TEST_F(VideoRenderTest, EachCutRendersItsOwnFramesToANamedClipOneTickAfterThePrevious)
{
	FOstraVideoSettings Settings = SmallSettings();
	Settings.OutputNameTemplate = TEXT("{seq}_{cut}_v{version}");
	// Preset so that the check below can show that a successful start never writes OutError.
	FString Error = TEXT("untouched");
	TArray<FString> JobNames;
	TArray<float> Bitrates;
	const bool bStarted = Render(Cuts, Settings, {{0, 5}, {1, 0}}, Error);
	ASSERT_TRUE(bStarted);
	EXPECT_EQ(Error, TEXT("untouched"));
	// The first cut's job is running before the call returns.
	EXPECT_EQ(Record.Events, (TArray<FString>{TEXT("exec 0"), TEXT("start 0")}));
	// What the caller changes afterwards does not reach the jobs still to come.
	Settings.Resolution = FIntPoint(128, 72);
	// The probe below still reads h264 at 64×36 for every clip, so the settings the jobs use are
	// fixed when RenderCuts is called.
	Settings.Codec = EOstraVideoCodec::ProRes_MOV;

	// Counts the executors already inspected, so the queue is read once for each job, on the tick
	// its executor first appears.
	int32 SeenExecutors = 0;
	ASSERT_TRUE(FHostLoop::PumpUntil(
	    [&]
	    {
		    if (Record.Executors.Num() > SeenExecutors)
		    {
			    SeenExecutors = Record.Executors.Num();
			    // Exactly one job is queued at a time: each cut gets its own job, and the earlier
			    // job is gone by then.
			    const TArray<UMoviePipelineExecutorJob*> Jobs = QueueSubsystem()->GetQueue()->GetJobs();
			    EXPECT_EQ(Jobs.Num(), 1);
			    if (Jobs.Num() == 1)
			    {
				    JobNames.Add(Jobs[0]->JobName);
				    const UMoviePipelineMP4EncoderOutput* Mp4 =
				        Jobs[0]->GetConfiguration()->FindSetting<UMoviePipelineMP4EncoderOutput>();
				    // A job without the MP4 output records -1, so the bitrate comparison below
				    // fails instead of dereferencing null.
				    Bitrates.Add(Mp4 ? Mp4->AverageBitrateInMbps : -1.0f);
			    }
		    }
		    // Pumping stops once all three cuts have reported; 120 seconds is the time limit given
		    // to PumpUntil.
		    return Record.Finished.Num() >= 3;
	    },
	    120.0));
	// A finished chain calls nothing more.
	for (int32 Tick = 0; Tick < 5; ++Tick)
	{
		// These extra ticks give any stray callback a chance to fire, so the exact event list
		// below would catch it.
		FHostLoop::Pump();
	}

	// Each cut reports exec, start and then finish with status 1. The next cut's exec comes only
	// after the previous cut's finish.
	EXPECT_EQ(Record.Events,
	          (TArray<FString>{TEXT("exec 0"), TEXT("start 0"), TEXT("finish 0 1"), TEXT("exec 1"), TEXT("start 1"),
	                           TEXT("finish 1 1"), TEXT("exec 2"), TEXT("start 2"), TEXT("finish 2 1")}));
	// Each next job starts on a later tick than the report of the one before.
	EXPECT_GT(Record.Frames[3], Record.Frames[2]);
	// Every callback appends one entry to Frames, so Frames lines up with Events. Index 2 and 3
	// are "finish 0" and "exec 1"; index 5 and 6 are "finish 1" and "exec 2".
	EXPECT_GT(Record.Frames[6], Record.Frames[5]);
	// Job names end in the zero-based cut index and carry no version, while the file names below
	// use the index plus one.
	EXPECT_EQ(JobNames, (TArray<FString>{TEXT("SEQ_Lobby_Cut0"), TEXT("SEQ_Lobby_Cut1"), TEXT("SEQ_Lobby_Cut2")}));
	// 2.0 is the QualityBitrateMbps of SmallSettings, carried into the MP4 output's average
	// bitrate.
	EXPECT_EQ(Bitrates, (TArray<float>{2.0f, 2.0f, 2.0f}));

	// Reported paths are compared with the full form of the output folder, so the manager reports
	// absolute paths.
	const FString Folder = FPaths::ConvertRelativePathToFull(OutputFolder);
	// End is exclusive, so Cam_Wide covers frames 0 to 47, which is 48 frames.
	const struct
	{
		const TCHAR* File;
		const TCHAR* Camera;
		int32 Start;
		int32 End;
	} Expected[] = {{TEXT("SEQ_Lobby_Cut1_v5.mp4"), TEXT("Cam_Wide"), 0, 48},
	                {TEXT("SEQ_Lobby_Cut2_v1.mp4"), TEXT("Cam_Close"), 48, 72},
	                {TEXT("SEQ_Lobby_Cut3_v1.mp4"), TEXT("Cam_High"), 72, 108}};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FOstraVideoClipJob& Clip = Record.Finished[Index];
		SCOPED_TRACE(TCHAR_TO_UTF8(Expected[Index].File));
		EXPECT_EQ(Clip.OutputFilePath, FPaths::Combine(Folder, Expected[Index].File));
		EXPECT_EQ(Clip.SequenceAssetPath, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"));
		EXPECT_EQ(Clip.CutIndex, Index);
		EXPECT_EQ(Clip.CameraActorName, Expected[Index].Camera);
		EXPECT_EQ(Clip.StartFrame, Expected[Index].Start);
		EXPECT_EQ(Clip.EndFrame, Expected[Index].End);
		// Rendering alone fills none of these fields.
		EXPECT_TRUE(Clip.ContentHash.IsEmpty() && Clip.VersionDir.IsEmpty() && Clip.ThumbnailFile.IsEmpty());
		// The clip file itself is probed, so codec, size, rate and frame count come from disk and
		// not from the report.
		const FClipFacts Facts = ProbeClip(Clip.OutputFilePath);
		EXPECT_EQ(Facts.Codec, TEXT("h264"));
		EXPECT_EQ(Facts.Width, 64);
		EXPECT_EQ(Facts.Height, 36);
		EXPECT_EQ(Facts.FrameRate, TEXT("24/1"));
		// For example, Cam_Close gives 72 - 48 = 24 frames at 24 fps.
		EXPECT_EQ(Facts.Frames, Expected[Index].End - Expected[Index].Start);
	}
	// A failed cut broadcasts a reason (see the failed-cut test), so an empty list means every cut
	// rendered.
	EXPECT_TRUE(Statuses.IsEmpty());
	// The finished jobs left the queue: the next render of any kind finds it free.
	EXPECT_TRUE(QueueSubsystem()->GetQueue()->GetJobs().IsEmpty());
}

// ClearPluginJobs empties the queue only when its job came from AllocatePluginJob or points at a
// sequence under /Game/OstraPlugin/. Otherwise it returns false, keeps the job and sets the
// foreign-jobs message.
TEST_F(VideoRenderTest, OnlyThePluginsOwnJobsAreClearedFromTheQueue)
{
	UMoviePipelineQueue* Queue = QueueSubsystem()->GetQueue();
	const struct
	{
		const TCHAR* Name;
		bool bPlacedByVideo;
		const TCHAR* SequencePath;
		bool bCleared;
	} Cases[] = {
	    {TEXT("a cut job"), true, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"), true},
	    {TEXT("a marker render's job"), false, TEXT("/Game/OstraPlugin/Temp/Pano_A.Pano_A"), true},
	    {TEXT("the user's job"), false, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"), false},
	    {TEXT("the user's job in a look-alike folder"), false, TEXT("/Game/OstraPluginX/Temp/A.A"), false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		UMoviePipelineExecutorJob* Job = Case.bPlacedByVideo
		                                     ? FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue)
		                                     : Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
		// The look-alike case, /Game/OstraPluginX/, is kept, so a path that merely begins with the
		// same letters is not treated as the plugin's folder.
		Job->Sequence = FSoftObjectPath(Case.SequencePath);
		FString Error;
		EXPECT_EQ(FOstraMoviePipelineExecutorUtils::ClearPluginJobs(Queue, Error), Case.bCleared);
		EXPECT_EQ(Queue->GetJobs().Num(), Case.bCleared ? 0 : 1);
		EXPECT_EQ(Error, Case.bCleared ? FString() : FOstraMoviePipelineExecutorUtils::GetForeignJobsMessage());
		// Each case must start from an empty queue, because a leftover job would decide the next
		// case's result.
		Queue->DeleteAllJobs();
	}
}

TEST_F(VideoRenderTest, OtherCodecsWriteTheirOwnFilesAtTheChosenRate)
{
	// The close cut is 24 frames at 24 fps: one second.
	const TArray<FOstraCutInfo> CloseCut = {Cuts[1]};
	FOstraVideoSettings ProRes = SmallSettings(EOstraVideoCodec::ProRes_MOV);
	// The cut lasts one second at the sequence's 24 fps. At 30 fps the same second gives 30
	// frames, checked below.
	ProRes.FrameRate = 30;
	FString Error;
	ASSERT_TRUE(Render(CloseCut, ProRes, {}, Error));
	ASSERT_TRUE(WaitForFinished(1));
	ASSERT_EQ(Record.Finished[0].Status, 1);
	EXPECT_TRUE(Record.Finished[0].OutputFilePath.EndsWith(TEXT("SEQ_Lobby_Cut2_v1.mov")));
	const FClipFacts Facts = ProbeClip(Record.Finished[0].OutputFilePath);
	EXPECT_EQ(Facts.Codec, TEXT("prores"));
	EXPECT_EQ(Facts.Width, 64);
	EXPECT_EQ(Facts.Height, 36);
	EXPECT_EQ(Facts.FrameRate, TEXT("30/1"));
	EXPECT_EQ(Facts.Frames, 30);

	// An image sequence keeps every frame of the cut, numbered, beside the clip's name.
	Record = FChainRecord();
	FHostLoop::Pump();
	ASSERT_TRUE(Render(CloseCut, SmallSettings(EOstraVideoCodec::PNG_Sequence), {}, Error)) << TCHAR_TO_UTF8(*Error);
	ASSERT_TRUE(WaitForFinished(1));
	EXPECT_EQ(Record.Finished[0].Status, 1);
	// For an image sequence the reported path is the clip name with .png and no frame number,
	// while the files on disk carry four-digit frame numbers.
	EXPECT_TRUE(Record.Finished[0].OutputFilePath.EndsWith(TEXT("SEQ_Lobby_Cut2_v1.png")));
	TArray<FString> Frames;
	IFileManager::Get().FindFiles(Frames, *FPaths::Combine(OutputFolder, TEXT("SEQ_Lobby_Cut2_v1.*.png")), true, false);
	Frames.Sort();
	ASSERT_EQ(Frames.Num(), 24);
	// Frames keep the sequence's own numbering instead of restarting at zero: Cam_Close [48, 72)
	// gives 0048 to 0071, which is 24 files.
	EXPECT_EQ(Frames[0], TEXT("SEQ_Lobby_Cut2_v1.0048.png"));
	EXPECT_EQ(Frames.Last(), TEXT("SEQ_Lobby_Cut2_v1.0071.png"));

	EXPECT_EQ(FOstraVideoRenderManager::GetCodecExtension(EOstraVideoCodec::H264_MP4), TEXT("mp4"));
	// Keeps the ProRes module linked, so that its output class loads by path as an enabled plug-in's does.
	EXPECT_NE(UMoviePipelineAppleProResOutput::StaticClass(), nullptr);
}

// Each refused start must return false with the case's error, fire no callback even after three
// ticks, create no output folder and leave nothing rendering. Undo then restores the editor for
// the next case.
TEST_F(VideoRenderTest, RefusedStartsTouchNothing)
{
	UWorld* World = GEditor->GetEditorWorldContext().World();
	UMoviePipelineQueue* Queue = QueueSubsystem()->GetQueue();
	UMoviePipelineExecutorJob* UsersJob = nullptr;
	const FString Busy =
	    TEXT("A render is already in progress. Please wait for it to complete before starting another.");
	const FString Save = TEXT("Please save the map before rendering (File \u2192 Save Current Level), then try again.");
	const struct
	{
		const TCHAR* Name;
		TFunction<void()> Arrange;
		bool bNoSequence;
		bool bNoCuts;
		EOstraVideoCodec Codec;
		FString Error;
		TFunction<void()> Undo;
	} Cases[] = {
	    {TEXT("no sequence"), [] {}, true, false, EOstraVideoCodec::H264_MP4, TEXT("untouched"), [] {}},
	    {TEXT("no cuts"), [] {}, false, true, EOstraVideoCodec::H264_MP4, TEXT("untouched"), [] {}},
	    {TEXT("unsaved map"), [World] { World->GetOutermost()->SetPackageFlags(PKG_NewlyCreated); }, false, false,
	     EOstraVideoCodec::H264_MP4, Save, [World] { World->GetOutermost()->ClearPackageFlags(PKG_NewlyCreated); }},
	    {TEXT("user's job queued"),
	     [&UsersJob, Queue]
	     {
		     // A job allocated directly rather than through AllocatePluginJob is foreign, so both
		     // starts refuse with the foreign-jobs message.
		     UsersJob = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
		     UsersJob->JobName = TEXT("Users shot");
	     },
	     false, false, EOstraVideoCodec::H264_MP4, FOstraMoviePipelineExecutorUtils::GetForeignJobsMessage(),
	     [&UsersJob, Queue]
	     {
		     // The user's job is still there, untouched.
		     EXPECT_EQ(Queue->GetJobs(), (TArray<UMoviePipelineExecutorJob*>{UsersJob}));
		     // Removes the user's job so that later cases start from an empty queue.
		     Queue->DeleteJob(UsersJob);
	     }},
	    {TEXT("H.265"), [] {}, false, false, EOstraVideoCodec::H265_MP4,
	     TEXT("H.265 (MP4) output is not available. Choose H.264 (MP4) or ProRes (MOV)."), [] {}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		Case.Arrange();
		FString Error = TEXT("untouched");
		FString ThumbError = TEXT("untouched");
		// The no-sequence case passes null, and that refusal leaves Error at "untouched".
		ULevelSequence* Target = Case.bNoSequence ? nullptr : Sequence;
		EXPECT_FALSE(FOstraVideoRenderManager::RenderCuts(
		    Target, Case.bNoCuts ? TArray<FOstraCutInfo>() : Cuts, SmallSettings(Case.Codec), OutputFolder, {}, Error,
		    [this](const FOstraVideoClipJob&) { Record.Events.Add(TEXT("start")); },
		    [this](const FOstraVideoClipJob&) { Record.Events.Add(TEXT("finish")); },
		    [this](UMoviePipelineExecutorBase*) { Record.Events.Add(TEXT("exec")); }));
		EXPECT_EQ(Error, Case.Error);
		// RenderThumbnail takes no codec and no cut list, so it is only tried where those do not
		// cause the refusal. It must then refuse with the same message as RenderCuts.
		if (Case.Codec != EOstraVideoCodec::H265_MP4 && !Case.bNoCuts)
		{
			EXPECT_FALSE(FOstraVideoRenderManager::RenderThumbnail(Target, 0, 48, 0, OutputFolder, ThumbError,
			                                                       [this](bool, const FString&)
			                                                       { Record.Events.Add(TEXT("thumb")); }));
			EXPECT_EQ(ThumbError, Case.Error);
		}
		for (int32 Tick = 0; Tick < 3; ++Tick)
		{
			FHostLoop::Pump();
		}
		EXPECT_TRUE(Record.Events.IsEmpty());
		// A refused start creates nothing on disk, not even the output folder.
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*OutputFolder));
		EXPECT_FALSE(QueueSubsystem()->IsRendering());
		Case.Undo();
	}

	// A render that runs already keeps the queue.
	Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass())->Sequence = FSoftObjectPath(Sequence);
	// Starts a render outside the plugin, so the subsystem is busy when the plugin's starts are
	// tried.
	ASSERT_NE(QueueSubsystem()->RenderQueueWithExecutor(UMoviePipelineInProcessExecutor::StaticClass()), nullptr);
	FString Error;
	EXPECT_FALSE(Render(Cuts, SmallSettings(), {}, Error));
	// RenderCuts and RenderThumbnail word the busy refusal differently; each is checked below.
	EXPECT_EQ(Error, Busy);
	EXPECT_FALSE(FOstraVideoRenderManager::RenderThumbnail(Sequence, 0, 48, 0, OutputFolder, Error,
	                                                       [](bool, const FString&) {}));
	EXPECT_EQ(Error, TEXT("A render is already in progress."));
	// Cancels the render this test started.
	QueueSubsystem()->GetActiveExecutor()->CancelAllJobs();
}

// A cut whose range is empty fails before any job is placed, with status 2 and a status line, and
// the cut after it still renders.
TEST_F(VideoRenderTest, ACutThatCannotRenderFailsWithAReasonAndTheNextStillRuns)
{
	// The copy keeps Cam_Close and cut index 1; only its range changes, so that the end lies
	// before the start.
	FOstraCutInfo Empty = Cuts[1];
	Empty.StartFrame = 50;
	Empty.EndFrame = 40;
	FString Error;
	ASSERT_TRUE(Render({Empty, Cuts[1]}, SmallSettings(), {}, Error));
	ASSERT_TRUE(WaitForFinished(2));
	// The empty cut never got a job: no executor, no start.
	EXPECT_EQ(Record.Events,
	          (TArray<FString>{TEXT("finish 1 2"), TEXT("exec 0"), TEXT("start 1"), TEXT("finish 1 1")}));
	// Both cuts carry index 1. The empty one reports "finish 1 2" with no exec or start, so the
	// real cut's executor is still numbered 0.
	EXPECT_EQ(Statuses,
	          (TArray<FString>{TEXT("Cannot render 'Cam_Close' (cut 1): its frame range [50, 40) is empty.")}));
}

TEST_F(VideoRenderTest, StopCancelsTheRunningCutAndNoLaterCutStarts)
{
	const TSharedRef<FOstraVideoRenderStop> Stop = MakeShared<FOstraVideoRenderStop>();
	FString Error;
	ASSERT_TRUE(Render(Cuts, SmallSettings(), {}, Error, Stop));
	// One tick lets the first cut's job begin; Request then cancels it, and that cut finishes with
	// status 2.
	FHostLoop::Pump();
	Stop->Request();
	ASSERT_TRUE(WaitForFinished(1));
	// Ten more ticks give a later cut the chance to start; the event list shows none did.
	for (int32 Tick = 0; Tick < 10; ++Tick)
	{
		FHostLoop::Pump();
	}
	EXPECT_EQ(Record.Events, (TArray<FString>{TEXT("exec 0"), TEXT("start 0"), TEXT("finish 0 2")}));
	EXPECT_FALSE(QueueSubsystem()->IsRendering());
}
