// The video flow's uploads: staging a rendered clip in a version folder, publishing a sequence's staged
// clips as new versions of their cut assets, and resuming what a resume file still lists.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Core/OstraVersionFiles.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Types/OstraVideoResumeFile.h"

namespace
{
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

void FOstraVideoFlow::StageFinishedClip(const FOstraVideoClipJob& Job)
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

void FOstraVideoFlow::FinalizeSequenceVersion(int32 SequenceIndex)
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
	const TWeakPtr<FOstraVideoFlow> WeakFlow = AsShared();
	for (const FUploadEntry& Entry : Entries)
	{
		const FString VersionDir = Entry.VersionDir;
		const int32 CutIndex = Entry.CutIndex;
		Subsystem->UploadVersionAsync(
		    Entry.AssetId, Entry.VersionId, Entry.VersionDir, Entry.Files, nullptr,
		    [WeakFlow, SequenceAssetPath, VersionDir, CutIndex, Batch, Total](bool bOk, FString Error, FOstraVersion)
		    {
			    // The folder and the resume file are looked after even when the flow is gone.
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
			    if (!WeakFlow.IsValid())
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

void FOstraVideoFlow::CheckForResumableUpload()
{
	bHasResumableUpload = false;
	for (const FOstraSequenceInfo& Sequence : Sequences)
	{
		TArray<FOstraVideoClipJob> Pending;
		if (FOstraVideoResumeFile::LoadPending(
		        Sequence.AssetPath, FOstraVideoResumeFile::GetSequenceOutputDir(Sequence.DisplayName), Pending) &&
		    Pending.Num() > 0)
		{
			bHasResumableUpload = true;
			return;
		}
	}
}

void FOstraVideoFlow::ResumeUpload()
{
	// The resume files list their clips until the uploads end: a second call meanwhile would publish them twice.
	if (!bHasResumableUpload)
	{
		return;
	}
	bHasResumableUpload = false;
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (Subsystem)
	{
		Subsystem->BroadcastStatus(TEXT("Resuming video upload..."));
	}
	// Two actors that play one sequence list it twice; its clips are uploaded once.
	TSet<FString> Resumed;
	for (const FOstraSequenceInfo& Sequence : Sequences)
	{
		TArray<FOstraVideoClipJob> Loaded;
		if (Resumed.Contains(Sequence.AssetPath) ||
		    !FOstraVideoResumeFile::LoadPending(
		        Sequence.AssetPath, FOstraVideoResumeFile::GetSequenceOutputDir(Sequence.DisplayName), Loaded) ||
		    Loaded.Num() == 0)
		{
			continue;
		}
		Resumed.Add(Sequence.AssetPath);
		ClipJobs.Append(Loaded);
		for (const FOstraVideoClipJob& Job : Loaded)
		{
			const FString AssetName = MakeCutAssetName(Sequence, Job.CameraActorName);
			const FString AssetId = FindExistingVideoAssetId(AssetName);
			if (AssetId.IsEmpty())
			{
				if (Subsystem)
				{
					Subsystem->BroadcastStatus(FString::Printf(
					    TEXT("Could not find the video asset for '%s' to resume \u2014 skipping."), *AssetName));
				}
				continue;
			}
			CutAssetIds.Add(Job.CutIndex, AssetId);
			StageFinishedClip(Job);
		}
		FinalizeSequenceVersion(FindSequenceIndex(Sequence.AssetPath));
	}
}
