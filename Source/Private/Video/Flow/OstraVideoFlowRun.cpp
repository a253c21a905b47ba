// The video flow's run: the cut assets, the cut renders, staging each clip, Stop, and the hand-over to
// the stills and the uploads.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "MoviePipelineExecutor.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Rendering/OstraVideoRenderManager.h"
#include "Video/Types/OstraVideoResumeFile.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

// Holds one run's snapshot and progress and is shared by every lambda the run schedules. Comparing
// it by identity with ActiveRun tells a current callback from a stale one.
struct FOstraVideoFlow::FVideoRun
{
	FString SequenceAssetPath;
	FString DisplayName;
	/** The sequence's settings as they were at the start. */
	FOstraVideoSettings Settings;
	/** The ticked cuts at the start, in cut order. */
	TArray<FOstraCutInfo> Cuts;
	/** Asset creations still awaited before the render can start. */
	int32 AwaitedAssets = 0;
	/** Cuts that reported their end (rendered or failed). */
	int32 FinishedCuts = 0;
	/** Whether this run replaced the sequence's resume file. */
	bool bWroteResumeFile = false;
	/** Ends the render chain when the user stops the run. */
	TSharedRef<FOstraVideoRenderStop> Stop = MakeShared<FOstraVideoRenderStop>();
};

namespace
{
	// Copies the ticked cuts in list order, keeping each cut's Index from discovery so it still
	// matches CutAssetIds and the job records.
	TArray<FOstraCutInfo> TickedCuts(const FOstraSequenceInfo& Sequence)
	{
		TArray<FOstraCutInfo> Cuts;
		for (const FOstraCutInfo& Cut : Sequence.Cuts)
		{
			if (Cut.bSelected)
			{
				Cuts.Add(Cut);
			}
		}
		return Cuts;
	}
} // namespace

void FOstraVideoFlow::StartRun()
{
	const FOstraSequenceInfo* Sequence = GetSelectedSequence();
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Sequence || !Subsystem)
	{
		return;
	}
	TSharedRef<FVideoRun> Run = MakeShared<FVideoRun>();
	Run->Cuts = TickedCuts(*Sequence);
	// With nothing ticked, the call returns before any flag, job list or active run is touched, so
	// a render already running is not disturbed.
	if (Run->Cuts.Num() == 0)
	{
		return;
	}
	// Everything the render uses is taken now: the settings shown for this sequence and its ticks.
	Run->SequenceAssetPath = Sequence->AssetPath;
	Run->DisplayName = Sequence->DisplayName;
	// FindOrAdd stores defaults for a sequence with no settings yet. The run keeps a copy, so
	// later edits in the tab do not reach it.
	Run->Settings = SettingsBySequence.FindOrAdd(Sequence->AssetPath);
	bIsRendering = true;
	// The previous run's jobs and asset ids are cleared. Replacing ActiveRun makes any earlier
	// run's callbacks see that they are stale.
	ClipJobs.Empty();
	CutAssetIds.Empty();
	ActiveRun = Run;
	OnRunStarted.Broadcast();

	const TWeakPtr<FOstraVideoFlow> WeakFlow = AsShared();
	// Starts the render only when no asset creation is awaited, the flow still exists and this run
	// is still active. Example: with 3 cuts, one with an existing asset, AwaitedAssets reaches 2.
	// The first reply lowers it to 1 and the check waits; the second lowers it to 0 and the render
	// starts.
	const TFunction<void()> ReadyCheck = [WeakFlow, Run]
	{
		const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin();
		if (Run->AwaitedAssets < 1 && Flow.IsValid() && Flow->ActiveRun == Run)
		{
			Flow->StartRender(Run);
		}
	};
	const FString ProjectId = Subsystem->ActiveProject.Id;
	for (const FOstraCutInfo& Cut : Run->Cuts)
	{
		const FString Name = MakeCutAssetName(*Sequence, Cut.CameraActorName);
		const FString ExistingId = FindExistingVideoAssetId(Name);
		// An existing asset with the cut's name is reused; its id is known at once and nothing is
		// awaited.
		if (!ExistingId.IsEmpty())
		{
			CutAssetIds.Add(Cut.Index, ExistingId);
			continue;
		}
		++Run->AwaitedAssets;
		const int32 CutIndex = Cut.Index;
		Subsystem->CreateAssetAsync(ProjectId, Name, TEXT("video"),
		                            [WeakFlow, Run, CutIndex, ReadyCheck](bool bOk, FOstraAsset Asset)
		                            {
			                            // The count is lowered even for a failed creation or a
			                            // stale run, so it still reaches zero. A failed creation
			                            // leaves the cut with no asset id but does not hold back
			                            // the render.
			                            --Run->AwaitedAssets;
			                            const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin();
			                            if (bOk && !Asset.Id.IsEmpty() && Flow.IsValid() && Flow->ActiveRun == Run)
			                            {
				                            Flow->CutAssetIds.Add(CutIndex, Asset.Id);
			                            }
			                            ReadyCheck();
		                            });
	}
	// Covers the case where every cut already had an asset, so no reply will run the check.
	ReadyCheck();
}

void FOstraVideoFlow::StartRender(const TSharedRef<FVideoRun>& Run)
{
	// The sequence may have left the list while assets were awaited; the run is then abandoned and
	// the rendering state cleared.
	if (FindSequenceIndex(Run->SequenceAssetPath) == INDEX_NONE)
	{
		bIsRendering = false;
		ActiveRun.Reset();
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("The sequence '%s' is no longer listed. Rescan and try again."), *Run->DisplayName));
		return;
	}
	ULevelSequence* LevelSequence = LoadObject<ULevelSequence>(nullptr, *Run->SequenceAssetPath);
	if (!LevelSequence)
	{
		bIsRendering = false;
		ActiveRun.Reset();
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("The sequence '%s' could not be loaded. Rescan and try again."), *Run->DisplayName));
		return;
	}
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	TMap<int32, int32> VersionByCut;
	for (const FOstraCutInfo& Cut : Run->Cuts)
	{
		// Each cut renders as the next version of its asset, e.g. LatestVersion 3 gives 4. A cut
		// with no asset id, or whose id is not in the subsystem's list, gets 1.
		int32 Version = 1;
		const FString* AssetId = CutAssetIds.Find(Cut.Index);
		if (AssetId && Subsystem)
		{
			for (const FOstraAsset& Asset : Subsystem->Assets)
			{
				if (Asset.Id.Equals(*AssetId, ESearchCase::IgnoreCase))
				{
					Version = Asset.LatestVersion + 1;
					break;
				}
			}
		}
		VersionByCut.Add(Cut.Index, Version);
	}

	const TWeakPtr<FOstraVideoFlow> WeakFlow = AsShared();
	FString Error;
	// Each callback holds the flow weakly and the run strongly; Run->Stop is passed so that Stop
	// can end the render chain.
	const bool bStarted = FOstraVideoRenderManager::RenderCuts(
	    LevelSequence, Run->Cuts, Run->Settings, FOstraVideoResumeFile::GetSequenceOutputDir(Run->DisplayName),
	    VersionByCut, Error,
	    [WeakFlow, Run](const FOstraVideoClipJob& Job)
	    {
		    const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin();
		    if (!Flow.IsValid() || Flow->ActiveRun != Run)
		    {
			    return;
		    }
		    // Records the job. An existing record is replaced only while its VersionDir is empty,
		    // so a record that already has a folder keeps it.
		    const int32 Index = Flow->FindJobIndex(Job.SequenceAssetPath, Job.CutIndex);
		    if (Index == INDEX_NONE)
		    {
			    Flow->ClipJobs.Add(Job);
		    }
		    else if (Flow->ClipJobs[Index].VersionDir.IsEmpty())
		    {
			    Flow->ClipJobs[Index] = Job;
		    }
	    },
	    [WeakFlow, Run](const FOstraVideoClipJob& Job)
	    {
		    // The call is forwarded even for a stale run; OnClipFinished checks ActiveRun itself.
		    if (const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin())
		    {
			    Flow->OnClipFinished(Run, Job);
		    }
	    },
	    [WeakFlow, Run](UMoviePipelineExecutorBase* Executor)
	    {
		    const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin();
		    if (Flow.IsValid() && Flow->ActiveRun == Run)
		    {
			    // The executor is kept weakly so that Stop can cancel it directly when no run is
			    // active.
			    Flow->ActiveExecutor = Executor;
		    }
	    },
	    Run->Stop);
	// If the render fails to start, the rendering state is cleared and RenderCuts' error text is
	// shown.
	if (!bStarted)
	{
		bIsRendering = false;
		ActiveRun.Reset();
		FOstraEngineUtils::BroadcastStatus(Error);
		return;
	}
	// The status names the camera when there is one cut and gives a count when there are several.
	if (Run->Cuts.Num() == 1)
	{
		FOstraEngineUtils::BroadcastStatus(
		    FText::Format(LOCTEXT("VideoRenderQueued", "Rendering '{0}' ({1})... will upload when complete."),
		                  FText::FromString(Run->DisplayName), FText::FromString(Run->Cuts[0].CameraActorName))
		        .ToString());
	}
	else
	{
		FOstraEngineUtils::BroadcastStatus(
		    FText::Format(
		        LOCTEXT("VideoRenderQueuedN", "Rendering {0} cameras for '{1}'... will upload when complete."),
		        FText::AsNumber(Run->Cuts.Num()), FText::FromString(Run->DisplayName))
		        .ToString());
	}
}

void FOstraVideoFlow::OnClipFinished(const TSharedRef<FVideoRun>& Run, const FOstraVideoClipJob& Job)
{
	if (ActiveRun != Run)
	{
		// A stopped run's cuts are neither reported, staged nor listed for resume.
		return;
	}
	const int32 Index = FindJobIndex(Job.SequenceAssetPath, Job.CutIndex);
	if (Index != INDEX_NONE)
	{
		// The finished job replaces its record, so the record carries the final status.
		ClipJobs[Index] = Job;
	}
	// Any status other than 1 is reported as a failed render; the cut still counts toward
	// FinishedCuts below.
	if (Job.Status != 1)
	{
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("Render failed for '%s' (cut %d)."), *Job.CameraActorName, Job.CutIndex));
	}
	else if (Run->Settings.bUploadOnFinish && Run->Settings.Codec != EOstraVideoCodec::PNG_Sequence)
	{
		// Before this clip is staged, the resume file is rewritten with every known job of this
		// sequence; bWroteResumeFile lets Stop remove the file later.
		TArray<FOstraVideoClipJob> SequenceJobs;
		for (const FOstraVideoClipJob& Known : ClipJobs)
		{
			if (Known.SequenceAssetPath.Equals(Job.SequenceAssetPath, ESearchCase::IgnoreCase))
			{
				SequenceJobs.Add(Known);
			}
		}
		FOstraVideoResumeFile::Save(Job.SequenceAssetPath, Run->Settings.Codec, SequenceJobs, {});
		Run->bWroteResumeFile = true;
		StageFinishedClip(Job);
	}
	// Failed and rendered cuts both count, so the phase ends when the last cut reports; e.g. 3
	// cuts with one failure still end at 3.
	if (++Run->FinishedCuts >= Run->Cuts.Num())
	{
		EndRenderPhase(Run);
	}
}

void FOstraVideoFlow::EndRenderPhase(const TSharedRef<FVideoRun>& Run)
{
	// State is cleared before the upload step, so IsRendering is already false and a new StartRun
	// can begin while stills and uploads follow.
	bIsRendering = false;
	ActiveExecutor.Reset();
	ActiveRun.Reset();
	// Without upload-on-finish, the rendered clips stay local.
	if (!Run->Settings.bUploadOnFinish)
	{
		return;
	}
	if (Run->Settings.Codec == EOstraVideoCodec::PNG_Sequence)
	{
		// A video version holds one clip file; a folder of frames is not one, so it stays local.
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("PNG sequences are not uploaded: a video version holds one clip file. The "
		                         "frames of '%s' are in '%s'."),
		                    *Run->DisplayName, *FOstraVideoResumeFile::GetSequenceOutputDir(Run->DisplayName)));
		return;
	}
	const TWeakPtr<FOstraVideoFlow> WeakFlow = AsShared();
	const FString SequenceAssetPath = Run->SequenceAssetPath;
	if (!GEditor)
	{
		return;
	}
	// Stills and uploads start on the next editor tick. The sequence is looked up again by path
	// because its index may have changed, and a flow destroyed by then does nothing. With no
	// GEditor, nothing follows.
	GEditor->GetTimerManager()->SetTimerForNextTick(
	    [WeakFlow, SequenceAssetPath]
	    {
		    if (const TSharedPtr<FOstraVideoFlow> Flow = WeakFlow.Pin())
		    {
			    Flow->StartThumbnailRenders(Flow->FindSequenceIndex(SequenceAssetPath));
		    }
	    });
}

void FOstraVideoFlow::Stop()
{
	// An active run is stopped through its token; the executor is cancelled directly only when no
	// run is active.
	if (ActiveRun.IsValid())
	{
		// Cancels the running cut and keeps the chain from starting the remaining ones.
		ActiveRun->Stop->Request();
	}
	else if (UMoviePipelineExecutorBase* Executor = ActiveExecutor.Get())
	{
		Executor->CancelAllJobs();
	}
	bIsRendering = false;
	ActiveExecutor.Reset();
	if (ActiveRun.IsValid())
	{
		// Nothing of a stopped run is published: its staged clips are dropped and it leaves nothing to resume.
		for (FOstraVideoClipJob& Job : ClipJobs)
		{
			if (!Job.VersionDir.IsEmpty())
			{
				// The folder is deleted with its contents and need not exist. The job's folder and
				// id are cleared so nothing later refers to the removed folder.
				IFileManager::Get().DeleteDirectory(*Job.VersionDir, false, true);
				Job.VersionDir.Empty();
				Job.VersionId.Empty();
			}
		}
		// Only a resume file this run wrote is deleted, so a file left by an earlier run stays
		// resumable.
		if (ActiveRun->bWroteResumeFile)
		{
			FOstraVideoResumeFile::Delete(ActiveRun->SequenceAssetPath);
		}
		// After the reset, late callbacks of this run find it inactive and return.
		ActiveRun.Reset();
		FOstraEngineUtils::BroadcastStatus(TEXT("Render stopped."));
	}
}

int32 FOstraVideoFlow::FindJobIndex(const FString& SequenceAssetPath, int32 CutIndex) const
{
	return ClipJobs.IndexOfByPredicate(
	    [&SequenceAssetPath, CutIndex](const FOstraVideoClipJob& Job) {
		    // A job matches by cut index and by sequence path, ignoring case.
		    return Job.CutIndex == CutIndex && Job.SequenceAssetPath.Equals(SequenceAssetPath, ESearchCase::IgnoreCase);
	    });
}

#undef LOCTEXT_NAMESPACE
