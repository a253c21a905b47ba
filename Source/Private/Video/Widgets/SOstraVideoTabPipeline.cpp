// The Video tab's render and upload run: cut assets, the cut renders, staging each clip, Stop, and
// publishing every staged clip as a new version of its cut's video asset.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Core/OstraVersionFiles.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/Paths.h"
#include "MoviePipelineExecutor.h"
#include "Video/Rendering/OstraVideoRenderManager.h"
#include "Video/Types/OstraVideoResumeFile.h"
#include "Video/Widgets/SOstraVideoTab.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

struct SOstraVideoTab::FVideoRun
{
	FString SequenceAssetPath;
	FString DisplayName;
	/** The sequence's settings as they were at the click. */
	FOstraVideoSettings Settings;
	/** The ticked cuts at the click, in cut order. */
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

	/** A content hash names the staged file, so it must be what the library promises: 64 hexadecimal digits. */
	bool IsContentHash(const FString& Hash)
	{
		if (Hash.Len() != 64)
		{
			return false;
		}
		for (const TCHAR Char : Hash)
		{
			if (!FChar::IsHexDigit(Char))
			{
				return false;
			}
		}
		return true;
	}
} // namespace

FReply SOstraVideoTab::OnRenderAndUploadClicked()
{
	const FOstraSequenceInfo* Sequence = GetSelectedSequence();
	if (!Sequence || !FOstraEngineUtils::GetOstraSubsystem())
	{
		return FReply::Handled();
	}
	TSharedRef<FVideoRun> Run = MakeShared<FVideoRun>();
	Run->Cuts = TickedCuts(*Sequence);
	if (Run->Cuts.Num() == 0)
	{
		return FReply::Handled();
	}
	// Everything the render uses is taken now: the settings shown for this sequence and its ticks.
	Run->SequenceAssetPath = Sequence->AssetPath;
	Run->DisplayName = Sequence->DisplayName;
	Run->Settings = SettingsBySequence.FindOrAdd(Sequence->AssetPath);
	bIsRendering = true;
	ClipJobs.Empty();
	CutAssetIds.Empty();
	CutThumbnailBrushes.Empty();
	ActiveRun = Run;

	const TWeakPtr<SOstraVideoTab> WeakTab = StaticCastSharedRef<SOstraVideoTab>(AsShared());
	const TFunction<void()> ReadyCheck = [WeakTab, Run]
	{
		const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin();
		if (Run->AwaitedAssets < 1 && Tab.IsValid() && Tab->ActiveRun == Run)
		{
			Tab->StartRenderForSequence(Run);
		}
	};
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	const FString ProjectId = Subsystem->ActiveProject.Id;
	for (const FOstraCutInfo& Cut : Run->Cuts)
	{
		const FString Name = FString::Printf(TEXT("%s-%s"), *Run->DisplayName, *Cut.CameraActorName);
		const FString ExistingId = FindExistingVideoAssetId(Name);
		if (!ExistingId.IsEmpty())
		{
			CutAssetIds.Add(Cut.Index, ExistingId);
			continue;
		}
		++Run->AwaitedAssets;
		const int32 CutIndex = Cut.Index;
		Subsystem->CreateAssetAsync(ProjectId, Name, TEXT("video"),
		                            [WeakTab, Run, CutIndex, ReadyCheck](bool bOk, FOstraAsset Asset)
		                            {
			                            --Run->AwaitedAssets;
			                            const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin();
			                            if (bOk && !Asset.Id.IsEmpty() && Tab.IsValid() && Tab->ActiveRun == Run)
			                            {
				                            Tab->CutAssetIds.Add(CutIndex, Asset.Id);
			                            }
			                            ReadyCheck();
		                            });
	}
	ReadyCheck();
	return FReply::Handled();
}

void SOstraVideoTab::StartRenderForSequence(const TSharedRef<FVideoRun>& Run)
{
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

	const TWeakPtr<SOstraVideoTab> WeakTab = StaticCastSharedRef<SOstraVideoTab>(AsShared());
	FString Error;
	const bool bStarted = FOstraVideoRenderManager::RenderCuts(
	    LevelSequence, Run->Cuts, Run->Settings, FOstraVideoResumeFile::GetSequenceOutputDir(Run->DisplayName),
	    VersionByCut, Error,
	    [WeakTab, Run](const FOstraVideoClipJob& Job)
	    {
		    const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin();
		    if (!Tab.IsValid() || Tab->ActiveRun != Run)
		    {
			    return;
		    }
		    const int32 Index = Tab->FindJobIndex(Job.SequenceAssetPath, Job.CutIndex);
		    if (Index == INDEX_NONE)
		    {
			    Tab->ClipJobs.Add(Job);
		    }
		    else if (Tab->ClipJobs[Index].VersionDir.IsEmpty())
		    {
			    Tab->ClipJobs[Index] = Job;
		    }
	    },
	    [WeakTab, Run](const FOstraVideoClipJob& Job)
	    {
		    if (const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin())
		    {
			    Tab->OnClipFinished(Run, Job);
		    }
	    },
	    [WeakTab, Run](UMoviePipelineExecutorBase* Executor)
	    {
		    const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin();
		    if (Tab.IsValid() && Tab->ActiveRun == Run)
		    {
			    Tab->ActiveExecutor = Executor;
		    }
	    },
	    Run->Stop);
	if (!bStarted)
	{
		bIsRendering = false;
		ActiveRun.Reset();
		FOstraEngineUtils::BroadcastStatus(Error);
		return;
	}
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

void SOstraVideoTab::OnClipFinished(const TSharedRef<FVideoRun>& Run, const FOstraVideoClipJob& Job)
{
	if (ActiveRun != Run)
	{
		// A stopped run's cuts are neither reported, staged nor listed for resume.
		return;
	}
	const int32 Index = FindJobIndex(Job.SequenceAssetPath, Job.CutIndex);
	if (Index != INDEX_NONE)
	{
		ClipJobs[Index] = Job;
	}
	if (Job.Status != 1)
	{
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("Render failed for '%s' (cut %d)."), *Job.CameraActorName, Job.CutIndex));
	}
	else if (Run->Settings.bUploadOnFinish && Run->Settings.Codec != EOstraVideoCodec::PNG_Sequence)
	{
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
	if (++Run->FinishedCuts >= Run->Cuts.Num())
	{
		EndRenderPhase(Run);
	}
}

void SOstraVideoTab::EndRenderPhase(const TSharedRef<FVideoRun>& Run)
{
	bIsRendering = false;
	ActiveExecutor.Reset();
	ActiveRun.Reset();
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
	const TWeakPtr<SOstraVideoTab> WeakTab = StaticCastSharedRef<SOstraVideoTab>(AsShared());
	const FString SequenceAssetPath = Run->SequenceAssetPath;
	if (!GEditor)
	{
		return;
	}
	GEditor->GetTimerManager()->SetTimerForNextTick(
	    [WeakTab, SequenceAssetPath]
	    {
		    if (const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin())
		    {
			    Tab->StartThumbnailRenders(Tab->FindSequenceIndex(SequenceAssetPath));
		    }
	    });
}

FReply SOstraVideoTab::OnStopClicked()
{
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
				IFileManager::Get().DeleteDirectory(*Job.VersionDir, false, true);
				Job.VersionDir.Empty();
				Job.VersionId.Empty();
			}
		}
		if (ActiveRun->bWroteResumeFile)
		{
			FOstraVideoResumeFile::Delete(ActiveRun->SequenceAssetPath);
		}
		ActiveRun.Reset();
		FOstraEngineUtils::BroadcastStatus(TEXT("Render stopped."));
	}
	return FReply::Handled();
}

int32 SOstraVideoTab::FindSequenceIndex(const FString& SequenceAssetPath) const
{
	return Sequences.IndexOfByPredicate(
	    [&SequenceAssetPath](const FOstraSequenceInfo& Sequence)
	    { return Sequence.AssetPath.Equals(SequenceAssetPath, ESearchCase::IgnoreCase); });
}

int32 SOstraVideoTab::FindJobIndex(const FString& SequenceAssetPath, int32 CutIndex) const
{
	return ClipJobs.IndexOfByPredicate(
	    [&SequenceAssetPath, CutIndex](const FOstraVideoClipJob& Job) {
		    return Job.CutIndex == CutIndex && Job.SequenceAssetPath.Equals(SequenceAssetPath, ESearchCase::IgnoreCase);
	    });
}

void SOstraVideoTab::StageFinishedClip(const FOstraVideoClipJob& Job)
{
	if (!FOstraEngineUtils::GetOstraSubsystem())
	{
		return;
	}
	const int32 Index = FindJobIndex(Job.SequenceAssetPath, Job.CutIndex);
	const auto Fail = [this, Index]
	{
		if (ClipJobs.IsValidIndex(Index))
		{
			ClipJobs[Index].Status = 2;
		}
	};
	const FString* AssetId = CutAssetIds.Find(Job.CutIndex);
	if (!AssetId || AssetId->IsEmpty())
	{
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("No video asset resolved for cut %d \u2014 skipping upload."), Job.CutIndex));
		Fail();
		return;
	}
	const FString ClipName = FPaths::GetCleanFilename(Job.OutputFilePath);
	FString Hash, Error;
	if (!FOstraLib::ContentHashFile(Job.OutputFilePath, Hash, Error) || !IsContentHash(Hash))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: could not hash '%s': %s"), *Job.OutputFilePath, *Error);
		FOstraEngineUtils::BroadcastStatus(
		    FString::Printf(TEXT("Could not read rendered clip '%s' \u2014 upload skipped."), *ClipName));
		Fail();
		return;
	}
	const FString VersionId = FOstraLib::NewUuid();
	const FString VersionDir = UOstraEditorSubsystem::MakeVersionDir(VersionId);
	const FString Staged =
	    VersionDir / FString::Printf(TEXT("%s.%s"), *Hash, *FPaths::GetExtension(Job.OutputFilePath));
	if (IFileManager::Get().Copy(*Staged, *Job.OutputFilePath, true) != COPY_OK)
	{
		IFileManager::Get().DeleteDirectory(*VersionDir, false, true);
		FOstraEngineUtils::BroadcastStatus(FString::Printf(TEXT("Could not stage clip '%s' for upload."), *ClipName));
		Fail();
		return;
	}
	if (ClipJobs.IsValidIndex(Index))
	{
		FOstraVideoClipJob& Stored = ClipJobs[Index];
		Stored.ContentHash = Hash;
		Stored.VersionId = VersionId;
		Stored.VersionDir = VersionDir;
		Stored.ThumbnailFile.Empty();
	}
}

void SOstraVideoTab::FinalizeSequenceVersion(int32 SequenceIndex)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !Sequences.IsValidIndex(SequenceIndex))
	{
		return;
	}
	struct FUploadEntry
	{
		FString AssetId;
		FString VersionId;
		FString VersionDir;
		int32 CutIndex = 0;
		FOstraVersionFiles Files;
	};
	const FString SequenceAssetPath = Sequences[SequenceIndex].AssetPath;
	TArray<FUploadEntry> Entries;
	for (FOstraVideoClipJob& Job : ClipJobs)
	{
		const FString* AssetId = CutAssetIds.Find(Job.CutIndex);
		if (!Job.SequenceAssetPath.Equals(SequenceAssetPath, ESearchCase::IgnoreCase) || Job.VersionId.IsEmpty() ||
		    Job.VersionDir.IsEmpty() || !AssetId || AssetId->IsEmpty())
		{
			continue;
		}
		FUploadEntry& Entry = Entries.AddDefaulted_GetRef();
		Entry.AssetId = *AssetId;
		Entry.VersionId = Job.VersionId;
		Entry.VersionDir = Job.VersionDir;
		Entry.CutIndex = Job.CutIndex;
		Entry.Files.Kind = EOstraLibVersionKind::Video;
		Entry.Files.File = FString::Printf(TEXT("%s.%s"), *Job.ContentHash, *FPaths::GetExtension(Job.OutputFilePath));
		Entry.Files.Thumbnail = Job.ThumbnailFile;
		Entry.Files.Hash = Job.ContentHash;
		// Handed to one upload only, however often this is called.
		Job.VersionDir.Empty();
	}
	if (Entries.Num() == 0)
	{
		Subsystem->BroadcastStatus(TEXT("No clips uploaded successfully \u2014 nothing to save."));
		return;
	}
	const int32 Total = Entries.Num();
	Subsystem->BroadcastStatus(Total == 1 ? FString(TEXT("Uploading clip..."))
	                                      : FString::Printf(TEXT("Uploading %d clips..."), Total));

	struct FBatch
	{
		int32 Running = 0;
		bool bAllOk = true;
		/** Cuts whose upload completed: a resume must not publish them a second time. */
		TSet<int32> Uploaded;
	};
	const TSharedRef<FBatch> Batch = MakeShared<FBatch>();
	Batch->Running = Total;
	const TWeakPtr<SOstraVideoTab> WeakTab = StaticCastSharedRef<SOstraVideoTab>(AsShared());
	for (const FUploadEntry& Entry : Entries)
	{
		const FString VersionDir = Entry.VersionDir;
		const int32 CutIndex = Entry.CutIndex;
		Subsystem->UploadVersionAsync(
		    Entry.AssetId, Entry.VersionId, Entry.VersionDir, Entry.Files, nullptr,
		    [WeakTab, SequenceAssetPath, VersionDir, CutIndex, Batch, Total](bool bOk, FString Error, FOstraVersion)
		    {
			    // The folder and the resume file are looked after even when the tab has been closed.
			    IFileManager::Get().DeleteDirectory(*VersionDir, false, true);
			    if (bOk)
			    {
				    Batch->Uploaded.Add(CutIndex);
			    }
			    else
			    {
				    Batch->bAllOk = false;
				    UE_LOG(LogTemp, Warning, TEXT("Ostra: video upload failed: %s"), *Error);
			    }
			    if (--Batch->Running > 0)
			    {
				    return;
			    }
			    if (Batch->bAllOk)
			    {
				    FOstraVideoResumeFile::Delete(SequenceAssetPath);
			    }
			    else
			    {
				    FOstraVideoResumeFile::MarkUploaded(SequenceAssetPath, Batch->Uploaded);
			    }
			    if (!WeakTab.IsValid())
			    {
				    return;
			    }
			    if (!Batch->bAllOk)
			    {
				    FOstraEngineUtils::BroadcastStatus(
				        TEXT("Video upload finished with errors \u2014 some versions may not have saved."));
			    }
			    else if (Total == 1)
			    {
				    FOstraEngineUtils::BroadcastStatus(TEXT("Video upload complete."));
			    }
			    else
			    {
				    FOstraEngineUtils::BroadcastStatus(
				        FString::Printf(TEXT("Video upload complete \u2014 %d camera assets updated."), Total));
			    }
		    });
	}
}

#undef LOCTEXT_NAMESPACE
