// The Video tab's resumable uploads.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Video/Types/OstraVideoResumeFile.h"
#include "Video/Widgets/SOstraVideoTab.h"

void SOstraVideoTab::CheckForResumableUpload()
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

FReply SOstraVideoTab::OnResumeUploadClicked()
{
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
			const FString AssetName = FString::Printf(TEXT("%s-%s"), *Sequence.DisplayName, *Job.CameraActorName);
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
	bHasResumableUpload = false;
	return FReply::Handled();
}
