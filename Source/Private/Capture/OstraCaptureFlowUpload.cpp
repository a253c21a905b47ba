// The capture flow's panorama upload, one path for the upload after a render and for a resumed one, and
// the recovery of an interrupted export: the check, resume and discard.

#include "Capture/OstraCaptureFlow.h"
#include "Capture/OstraUploadingFolders.h"
#include "Capture/Publishing/OstraPanoramaExport.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	TArray<FString> ExportFolders(const TArray<FOstraExportMarker>& Markers)
	{
		TArray<FString> Dirs;
		for (const FOstraExportMarker& Marker : Markers)
		{
			Dirs.Add(Marker.OutputDir);
		}
		return Dirs;
	}
} // namespace

void FOstraCaptureFlow::UploadPanoramas(const TWeakPtr<FOstraCaptureFlow>& WeakFlow, UOstraEditorSubsystem* Subsystem,
                                        const FOstraExportState& State, bool bResume)
{
	TArray<FOstraMarkerUploadData> Uploads;
	for (const FOstraExportMarker& Marker : State.Markers)
	{
		Uploads.Add(Marker.ToUploadData());
	}
	const TArray<FString> Dirs = ExportFolders(State.Markers);
	const FString AssetId = State.AssetId;
	const FString VersionId = State.VersionId;
	FOstraUploadingFolders::Add(Dirs);
	Subsystem->UploadMarkersAsync(
	    Uploads, State.VersionId, FIntPoint(State.ResolutionX, State.ResolutionY), State.ExportFormat,
	    [Subsystem](int32 Done, int32 Total, FString FileName)
	    {
		    FOstraEngineUtils::BroadcastStatus(
		        Subsystem, FText::Format(LOCTEXT("UploadProgress", "Uploading {0}  {1} / {2}..."),
		                                 FText::FromString(FileName), FText::AsNumber(Done), FText::AsNumber(Total))
		                       .ToString());
	    },
	    [Subsystem, AssetId, VersionId, Dirs, WeakFlow, bResume](bool bOk, FString Error)
	    {
		    // The folders, the status, the state file and the asset's version are the upload's own: they are
		    // settled when the tab has closed meanwhile too. Only the flow's view of them needs the flow.
		    FOstraUploadingFolders::Remove(Dirs);
		    FOstraEngineUtils::BroadcastStatus(Subsystem, bOk && Error.IsEmpty() ? FString(TEXT("Export complete."))
		                                                  : Error.IsEmpty()      ? FString(TEXT("Upload failed."))
		                                                                         : Error);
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
		    if (TSharedPtr<FOstraCaptureFlow> Flow = WeakFlow.Pin())
		    {
			    if (bResume)
			    {
				    Flow->bIsResumingUpload = false;
			    }
			    Flow->CheckForResumableExport();
		    }
	    });
}

void FOstraCaptureFlow::CheckForResumableExport()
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

void FOstraCaptureFlow::ResumeUpload()
{
	if (!bCanResume || SavedExport.Markers.Num() == 0 || bIsResumingUpload)
	{
		return;
	}
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return;
	}
	if (!Subsystem->IsAuthenticated() || Subsystem->ActiveAsset.Id.IsEmpty())
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem,
		                                   TEXT("Cannot resume \u2014 not authenticated or no asset linked."));
		return;
	}
	// The version belongs to the asset it was saved for; publishing it into another asset would mix them.
	if (!SavedExport.AssetId.Equals(Subsystem->ActiveAsset.Id, ESearchCase::IgnoreCase))
	{
		FOstraEngineUtils::BroadcastStatus(
		    Subsystem, TEXT("Cannot resume \u2014 the asset selection no longer matches the saved export. Please "
		                    "re-select the original asset."));
		return;
	}
	if (!SavedExport.ProjectId.IsEmpty() &&
	    !SavedExport.ProjectId.Equals(Subsystem->ActiveProject.Id, ESearchCase::IgnoreCase))
	{
		FOstraEngineUtils::BroadcastStatus(
		    Subsystem, TEXT("Cannot resume \u2014 the project selection no longer matches the saved export. Please "
		                    "re-select the original project and asset."));
		return;
	}
	if (FOstraUploadingFolders::IsAnyUploading(ExportFolders(SavedExport.Markers)))
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem,
		                                   TEXT("Cannot resume \u2014 the upload of these cameras is still running."));
		return;
	}
	FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Resuming upload..."));
	bIsResumingUpload = true;
	UploadPanoramas(AsShared(), Subsystem, SavedExport, true);
}

void FOstraCaptureFlow::DiscardProgress()
{
	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	    Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty())
	{
		DeleteExportStateFile(Subsystem->ActiveAsset.Id);
	}
	bCanResume = false;
	SavedExport = FOstraExportState();
}

#undef LOCTEXT_NAMESPACE
