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
	// Re-staging and uploading belong to the render and upload pipeline, which this build does not have yet.
	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		Subsystem->BroadcastStatus(TEXT("Video upload is not available in this build."));
	}
	bHasResumableUpload = false;
	return FReply::Handled();
}
