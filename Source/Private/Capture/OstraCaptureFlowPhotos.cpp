// The capture flow's single photos: standalone cameras rendered as stills, each published as a new
// version of an image asset named after the camera.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/OstraCaptureRenderCalls.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraVersionFiles.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"

// Renders standalone cameras as still photos and publishes each one as a new version of an image
// asset named after its camera. RenderStandaloneMarkersAsync marks the rows Rendering, hands the
// cameras to the render calls and calls UploadRenderedPhoto for each finished photo. That method
// hashes the file, finds or creates the image asset, copies the photo into a version staging
// folder as the hash plus .jpg, and uploads it. A shared FPhotoContext carries the photo through
// the chained callbacks. Every ending deletes the rendered file, and each failure that reaches
// Fail resets the row.
#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	// Absolute folder under the project's Saved directory that is handed to the photo render as
	// its output root.
	FString PhotoOutputRoot()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraSinglePhotos")));
	}

	void DeleteStagingFolder(const FString& Folder)
	{
		// Passes the uploads root under Saved, together with the staging folder, to
		// FOstraSafePaths::DeleteTreeUnder.
		const FString Root =
		    FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraUploads")));
		FOstraSafePaths::DeleteTreeUnder(Root, Folder);
	}

	/** One photo on its way from the render to the service. */
	struct FPhotoContext
	{
		UOstraEditorSubsystem* Subsystem = nullptr;
		FString PhotoPath;
		FString Hash;
		TWeakObjectPtr<AActor> Marker;
		FString Name;
		// Held weakly so a closed tab is not kept alive. The callbacks then skip the row updates
		// but still remove the files.
		TWeakPtr<FOstraCaptureFlow> Flow;
	};
} // namespace

void FOstraCaptureFlow::RenderStandaloneMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers,
                                                     TFunction<void()> OnRenderDone)
{
	// Every return below goes through Finish. A chained step, such as the panorama render that
	// RenderSelectedMarkers queues after the photos, therefore runs even when the photos are
	// refused.
	auto Finish = [OnRenderDone]
	{
		if (OnRenderDone)
		{
			OnRenderDone();
		}
	};
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	// Without a signed-in subsystem and an active project, no photo renders and the rows go back
	// to None.
	if (!Subsystem || !Subsystem->IsAuthenticated() || Subsystem->ActiveProject.Id.IsEmpty())
	{
		for (AOstraCaptureMarker* Marker : Markers)
		{
			if (IsValid(Marker))
			{
				SetMarkerStatus(Marker, EOstraQueueRowStatus::None);
			}
		}
		FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Cannot render \u2014 select a project first."));
		Finish();
		return;
	}
	const FIntPoint Size = ResolutionToSize(SelectedResolution);
	// The project is fixed here, so uploads go to it even if the active project changes while the
	// photos render.
	const FString ProjectId = Subsystem->ActiveProject.Id;
	TMap<FString, TWeakObjectPtr<AActor>> Batch;
	TArray<AOstraCaptureMarker*> RenderList;
	for (AOstraCaptureMarker* Marker : Markers)
	{
		if (!IsValid(Marker))
		{
			continue;
		}
		// Keyed by the same name that the render's results are looked up by. Two cameras with one
		// name share one entry, and the later one wins.
		Batch.Add(Marker->MarkerName.IsEmpty() ? Marker->GetName() : Marker->MarkerName, Marker);
		SetMarkerStatus(Marker, EOstraQueueRowStatus::Rendering);
		RenderList.Add(Marker);
	}
	if (RenderList.Num() == 0)
	{
		Finish();
		return;
	}
	FOstraEngineUtils::BroadcastStatus(
	    Subsystem, RenderList.Num() == 1 ? FString(TEXT("Rendering photo..."))
	                                     : FText::Format(LOCTEXT("SinglePhotoQueuedN", "Rendering {0} photos..."),
	                                                     FText::AsNumber(RenderList.Num()))
	                                           .ToString());

	// The completion holds the flow weakly. When the tab is gone, failed photos are still
	// announced but nothing is uploaded.
	const TWeakPtr<FOstraCaptureFlow> WeakFlow = AsShared();
	FString Error;
	const bool bStarted = FOstraCaptureRenderCalls::Get().RenderPhotos(
	    RenderList, PhotoOutputRoot(), Size, Error,
	    [ProjectId, Batch, WeakFlow, Finish](const TMap<FString, FString>& Results, bool)
	    {
		    TSharedPtr<FOstraCaptureFlow> Flow = WeakFlow.Pin();
		    for (const TPair<FString, TWeakObjectPtr<AActor>>& Entry : Batch)
		    {
			    // A missing or empty path counts as a failed render for that camera.
			    const FString* Path = Results.Find(Entry.Key);
			    if (Path && !Path->IsEmpty())
			    {
				    if (Flow)
				    {
					    Flow->UploadRenderedPhoto(ProjectId, Entry.Key, *Path, Entry.Value);
				    }
				    continue;
			    }
			    if (Flow)
			    {
				    Flow->SetMarkerStatus(Entry.Value, EOstraQueueRowStatus::None);
			    }
			    FOstraEngineUtils::BroadcastStatus(FOstraEngineUtils::GetOstraSubsystem(),
			                                       FString::Printf(TEXT("Photo render failed for '%s'."), *Entry.Key));
		    }
		    Finish();
	    });
	// When the render does not start, every row in the batch goes back to None and the render's
	// error is shown.
	if (!bStarted)
	{
		for (const TPair<FString, TWeakObjectPtr<AActor>>& Entry : Batch)
		{
			SetMarkerStatus(Entry.Value, EOstraQueueRowStatus::None);
		}
		FOstraEngineUtils::BroadcastStatus(Subsystem, Error);
		Finish();
	}
}

FString FOstraCaptureFlow::FindExistingImageAssetId(const FString& Name, const FString& ProjectId) const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return FString();
	}
	// Matches type, name and project without regard to case; the first match wins.
	for (const FOstraAsset& Asset : Subsystem->Assets)
	{
		// The cached list follows the active project; a photo stays in the project its batch started in.
		if (Asset.AssetType.Equals(TEXT("image"), ESearchCase::IgnoreCase) &&
		    Asset.Name.Equals(Name, ESearchCase::IgnoreCase) &&
		    Asset.ProjectId.Equals(ProjectId, ESearchCase::IgnoreCase))
		{
			return Asset.Id;
		}
	}
	return FString();
}

void FOstraCaptureFlow::UploadRenderedPhoto(const FString& ProjectId, const FString& Name, const FString& PhotoPath,
                                            const TWeakObjectPtr<AActor>& Marker)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	// Without the subsystem the photo cannot be published, so only the file is removed.
	if (!Subsystem)
	{
		IFileManager::Get().Delete(*PhotoPath);
		return;
	}
	TSharedRef<FPhotoContext> Context = MakeShared<FPhotoContext>();
	Context->Subsystem = Subsystem;
	Context->PhotoPath = PhotoPath;
	Context->Marker = Marker;
	Context->Name = Name;
	Context->Flow = AsShared();

	// Shared failure path: report the message, reset the row, delete the rendered photo.
	auto Fail = [Context](const FString& Message)
	{
		FOstraEngineUtils::BroadcastStatus(Context->Subsystem, Message);
		if (TSharedPtr<FOstraCaptureFlow> Flow = Context->Flow.Pin())
		{
			Flow->SetMarkerStatus(Context->Marker, EOstraQueueRowStatus::None);
		}
		IFileManager::Get().Delete(*Context->PhotoPath);
	};

	FString HashError;
	// The content hash names the staged file, so identical photos get the same file name.
	if (!FOstraLib::ContentHashFile(PhotoPath, Context->Hash, HashError))
	{
		Fail(FString::Printf(TEXT("Could not hash rendered photo '%s': %s"), *Name, *HashError));
		return;
	}

	// Each publish makes a fresh version id and staging folder. It copies the photo instead of
	// moving it, so the rendered file stays until the upload ends.
	auto Publish = [Context, Fail](const FOstraAsset& Asset)
	{
		const FString VersionId = FOstraLib::NewUuid();
		const FString Staging = UOstraEditorSubsystem::MakeVersionDir(VersionId);
		const FString FileName = FString::Printf(TEXT("%s.jpg"), *Context->Hash);
		// IFileManager::Copy returns 0 (COPY_OK) on success. A failed copy removes the staging
		// folder it had made.
		if (Staging.IsEmpty() ||
		    IFileManager::Get().Copy(*FPaths::Combine(Staging, FileName), *Context->PhotoPath, true) != 0)
		{
			if (!Staging.IsEmpty())
			{
				DeleteStagingFolder(Staging);
			}
			Fail(FString::Printf(TEXT("Could not stage the photo '%s' for upload."), *Context->Name));
			return;
		}
		FOstraVersionFiles Files;
		Files.Kind = EOstraLibVersionKind::Image;
		Files.File = FileName;
		// The photo serves as its own thumbnail.
		Files.Thumbnail = FileName;
		Files.Hash = Context->Hash;
		Context->Subsystem->UploadVersionAsync(
		    Asset.Id, VersionId, Staging, Files, nullptr,
		    [Context, Staging](bool bOk, FString Error, FOstraVersion)
		    {
			    // Both files are removed whatever the result. Only a success sets Rendered and
			    // stamps the render date.
			    IFileManager::Get().Delete(*Context->PhotoPath);
			    DeleteStagingFolder(Staging);
			    if (TSharedPtr<FOstraCaptureFlow> Flow = Context->Flow.Pin())
			    {
				    Flow->SetMarkerStatus(Context->Marker,
				                          bOk ? EOstraQueueRowStatus::Rendered : EOstraQueueRowStatus::None);
				    if (bOk)
				    {
					    Flow->StampRenderDate(Context->Marker);
				    }
			    }
			    FOstraEngineUtils::BroadcastStatus(
			        Context->Subsystem, bOk ? FString::Printf(TEXT("Uploaded photo '%s'."), *Context->Name)
			                            : Error.IsEmpty()
			                                ? FString::Printf(TEXT("Upload failed for '%s'."), *Context->Name)
			                                : Error);
		    });
	};

	// The id found is looked up again in the cached list so that Publish gets the full asset. When
	// no id is found, a new image asset is created instead.
	const FString ExistingId = FindExistingImageAssetId(Name, ProjectId);
	if (!ExistingId.IsEmpty())
	{
		for (const FOstraAsset& Asset : Subsystem->Assets)
		{
			if (Asset.Id.Equals(ExistingId, ESearchCase::IgnoreCase))
			{
				Publish(Asset);
				return;
			}
		}
	}
	Subsystem->CreateAssetAsync(ProjectId, Name, TEXT("image"),
	                            [Context, Publish, Fail](bool bOk, FOstraAsset Asset)
	                            {
		                            // A reply without an id counts as a failure.
		                            if (bOk && !Asset.Id.IsEmpty())
		                            {
			                            Publish(Asset);
		                            }
		                            else
		                            {
			                            Fail(FString::Printf(TEXT("Failed to create asset for '%s'."), *Context->Name));
		                            }
	                            });
}

#undef LOCTEXT_NAMESPACE
