// The Capture tab's recovery of an interrupted panorama publication: the check, resume and discard.

#include "Capture/Widgets/OstraUploadingFolders.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Capture/Publishing/OstraPanoramaExport.h"
#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	TArray<FString> OutputDirs(const TArray<FOstraExportMarker>& Markers)
	{
		TArray<FString> Dirs;
		for (const FOstraExportMarker& Marker : Markers)
		{
			Dirs.Add(Marker.OutputDir);
		}
		return Dirs;
	}
} // namespace

FText SOstraCaptureTab::GetRecoveryText() const
{
	return FText::Format(
	    LOCTEXT("RecoveryInfo", "Previous export was interrupted \u2014 {0} camera(s) are ready to resume uploading."),
	    FText::AsNumber(SavedExport.Markers.Num()));
}

void SOstraCaptureTab::CheckForResumableExport()
{
	bCanResume = false;
	SavedExport = FOstraExportState();
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Subsystem->ActiveAsset.Id.IsEmpty())
	{
		return;
	}
	const FString AssetId = Subsystem->ActiveAsset.Id;
	FOstraExportState State;
	FString Stage;
	if (!LoadExportState(AssetId, State, Stage))
	{
		return;
	}
	if (Stage.Equals(TEXT("rendering"), ESearchCase::IgnoreCase))
	{
		DeleteExportStateFile(AssetId);
		return;
	}
	if (!Stage.Equals(TEXT("upload_pending"), ESearchCase::IgnoreCase))
	{
		return;
	}
	// The file is outside input: its folders are searched, and on resume renamed and uploaded, only when they lie
	// in the project's capture output folder (compared after links and ".." are resolved).
	const FString Captures = FOstraPanoramaExport::CapturesRoot();
	for (const FOstraExportMarker& Marker : State.Markers)
	{
		if (!Marker.OutputDir.IsEmpty() && !FOstraSafePaths::IsStrictlyBelow(Captures, Marker.OutputDir))
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra: the export state of asset '%s' names the folder '%s' outside '%s'"),
			       *AssetId, *Marker.OutputDir, *Captures);
			FOstraEngineUtils::BroadcastStatus(Subsystem,
			                                   TEXT("The interrupted export cannot be resumed \u2014 its saved state "
			                                        "names a folder outside the project's capture output folder."));
			return;
		}
	}
	const TCHAR* Pattern = State.ExportFormat == EOstraExportFormat::Jpg ? TEXT("*.png") : TEXT("*_equirect.exr");
	for (const FOstraExportMarker& Marker : State.Markers)
	{
		// An empty folder would search the working folder; a marker without its folder has no render.
		if (Marker.OutputDir.IsEmpty())
		{
			continue;
		}
		TArray<FString> Found;
		IFileManager::Get().FindFilesRecursive(Found, *Marker.OutputDir, Pattern, true, false);
		if (Found.Num() > 0)
		{
			SavedExport = State;
			bCanResume = true;
			return;
		}
	}
	DeleteExportStateFile(AssetId);
}

FReply SOstraCaptureTab::OnResumeUploadClicked()
{
	if (!bCanResume || SavedExport.Markers.Num() == 0 || bIsResumingUpload)
	{
		return FReply::Handled();
	}
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return FReply::Handled();
	}
	if (!Subsystem->IsAuthenticated() || Subsystem->ActiveAsset.Id.IsEmpty())
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem,
		                                   TEXT("Cannot resume \u2014 not authenticated or no asset linked."));
		return FReply::Handled();
	}
	// The version belongs to the asset it was saved for; publishing it into another asset would mix them.
	if (!SavedExport.AssetId.Equals(Subsystem->ActiveAsset.Id, ESearchCase::IgnoreCase))
	{
		FOstraEngineUtils::BroadcastStatus(
		    Subsystem, TEXT("Cannot resume \u2014 the asset selection no longer matches the saved export. Please "
		                    "re-select the original asset."));
		return FReply::Handled();
	}
	if (!SavedExport.ProjectId.IsEmpty() &&
	    !SavedExport.ProjectId.Equals(Subsystem->ActiveProject.Id, ESearchCase::IgnoreCase))
	{
		FOstraEngineUtils::BroadcastStatus(
		    Subsystem, TEXT("Cannot resume \u2014 the project selection no longer matches the saved export. Please "
		                    "re-select the original project and asset."));
		return FReply::Handled();
	}
	const TArray<FString> Dirs = OutputDirs(SavedExport.Markers);
	if (FOstraUploadingFolders::IsAnyUploading(Dirs))
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem,
		                                   TEXT("Cannot resume \u2014 the upload of these cameras is still running."));
		return FReply::Handled();
	}
	FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Resuming upload..."));

	TArray<FOstraMarkerUploadData> Markers;
	for (const FOstraExportMarker& Marker : SavedExport.Markers)
	{
		Markers.Add(Marker.ToUploadData());
	}
	bIsResumingUpload = true;
	FOstraUploadingFolders::Add(Dirs);
	const TWeakPtr<SOstraCaptureTab> WeakTab = StaticCastSharedRef<SOstraCaptureTab>(AsShared());
	const FString AssetId = SavedExport.AssetId;
	const FString VersionId = SavedExport.VersionId;
	Subsystem->UploadMarkersAsync(
	    Markers, SavedExport.VersionId, FIntPoint(SavedExport.ResolutionX, SavedExport.ResolutionY),
	    SavedExport.ExportFormat,
	    [Subsystem](int32 Done, int32 Total, FString FileName)
	    {
		    FOstraEngineUtils::BroadcastStatus(
		        Subsystem, FText::Format(LOCTEXT("ResumeProgress", "Uploading {0}  {1} / {2}..."),
		                                 FText::FromString(FileName), FText::AsNumber(Done), FText::AsNumber(Total))
		                       .ToString());
	    },
	    [Subsystem, AssetId, VersionId, Dirs, WeakTab](bool bOk, FString Error)
	    {
		    FOstraUploadingFolders::Remove(Dirs);
		    if (bOk && Error.IsEmpty())
		    {
			    FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Export complete."));
		    }
		    else
		    {
			    FOstraEngineUtils::BroadcastStatus(Subsystem,
			                                       Error.IsEmpty() ? FString(TEXT("Upload failed.")) : Error);
		    }
		    if (bOk)
		    {
			    // A newer render of the asset may have saved its own state meanwhile: only this version's goes.
			    FOstraExportState Current;
			    FString Stage;
			    if (LoadExportState(AssetId, Current, Stage) &&
			        Current.VersionId.Equals(VersionId, ESearchCase::IgnoreCase))
			    {
				    DeleteExportStateFile(AssetId);
			    }
			    if (UOstraEditorSubsystem* Now = FOstraEngineUtils::GetOstraSubsystem();
			        Now && !Now->ActiveAsset.Id.IsEmpty())
			    {
				    Now->FetchAssetAsync(Now->ActiveAsset.Id, [](bool, FOstraAsset) {});
			    }
		    }
		    if (TSharedPtr<SOstraCaptureTab> Tab = WeakTab.Pin())
		    {
			    Tab->bIsResumingUpload = false;
			    Tab->CheckForResumableExport();
		    }
	    });
	return FReply::Handled();
}

FReply SOstraCaptureTab::OnDiscardProgressClicked()
{
	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	    Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty())
	{
		DeleteExportStateFile(Subsystem->ActiveAsset.Id);
	}
	bCanResume = false;
	SavedExport = FOstraExportState();
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
