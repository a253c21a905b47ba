// The Capture tab's render and publish flow: model export, the photo and panorama renders of the
// selection, the export-state file around the panorama render, and the upload that follows it.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Capture/Widgets/OstraCaptureRenderCalls.h"
#include "Capture/Widgets/OstraUploadingFolders.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Containers/Ticker.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Misc/Paths.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	FString CaptureName(const AOstraCaptureMarker* Marker)
	{
		return Marker->MarkerName.IsEmpty() ? Marker->GetName() : Marker->MarkerName;
	}

	/** Where the render manager writes the marker's panorama. */
	FString PanoramaOutputDir(const FString& Name)
	{
		return FOstraRenderManager::MarkerOutputFolder(Name);
	}

	bool IsPanoramaCamera(const AOstraCaptureMarker* Marker)
	{
		const AActor* Parent = Marker->GetAttachParentActor();
		return Parent && (Parent->IsA<AOstraGridMarker>() || Parent->IsA<AOstraSplineMarker>());
	}

	bool IsSignedInWithAsset(const UOstraEditorSubsystem* Subsystem)
	{
		return Subsystem && Subsystem->IsAuthenticated() && !Subsystem->ActiveAsset.Id.IsEmpty();
	}

	FString CannotExportText(const FString& Reason)
	{
		return FString::Printf(
		    TEXT("Cannot export \u2014 %s. Please re-select the correct workspace, project, and asset."), *Reason);
	}

	/** The selected cameras of one grid or spline during one render call. */
	struct FCaptureGroup
	{
		uint8 Type = 0;
		AActor* Owner = nullptr;
		FString Label;
		FString Path;
		TArray<AOstraCaptureMarker*> Markers;
	};

	int32 ChildIndex(const TArray<TObjectPtr<AOstraCaptureMarker>>& Children, const AOstraCaptureMarker* Marker)
	{
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			if (Children[Index] == Marker)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/** Groups, names and orders the panorama cameras; the records come out in render order. */
	TArray<FOstraExportMarker> BuildRecords(TArray<AOstraCaptureMarker*> Panoramas,
	                                        TArray<AOstraCaptureMarker*>& OutRenderList,
	                                        TArray<TWeakObjectPtr<AActor>>& OutGroupActors)
	{
		Panoramas.StableSort([](const AOstraCaptureMarker& A, const AOstraCaptureMarker& B)
		                     { return NaturalNameLess(CaptureName(&A), CaptureName(&B)); });

		TArray<FCaptureGroup> Groups;
		for (AOstraCaptureMarker* Marker : Panoramas)
		{
			AActor* Parent = Marker->GetAttachParentActor();
			FCaptureGroup* Group =
			    Groups.FindByPredicate([Parent](const FCaptureGroup& G) { return G.Owner == Parent; });
			if (!Group)
			{
				Group = &Groups.AddDefaulted_GetRef();
				Group->Owner = Parent;
				if (const AOstraSplineMarker* Spline = Cast<AOstraSplineMarker>(Parent))
				{
					Group->Type = 1;
					Group->Label = Spline->SplineName;
				}
				else if (const AOstraGridMarker* Grid = Cast<AOstraGridMarker>(Parent))
				{
					Group->Label = Grid->GridName;
				}
				if (Group->Label.IsEmpty())
				{
					Group->Label = Parent->GetActorLabel(true);
				}
			}
			Group->Markers.Add(Marker);
		}

		int32 GridCount = 0;
		int32 SplineCount = 0;
		for (FCaptureGroup& Group : Groups)
		{
			Group.Path = Group.Type == 0 ? FString::Printf(TEXT("grid_%d"), GridCount++)
			                             : FString::Printf(TEXT("spline_%d"), SplineCount++);
		}

		TArray<FOstraExportMarker> Records;
		OutRenderList.Empty();
		OutGroupActors.Empty();
		for (FCaptureGroup& Group : Groups)
		{
			OutGroupActors.Add(Group.Owner);
			TArray<FIntVector> Indices;
			TArray<int32> NodeIndices;
			TArray<FIntVector> Dims;
			if (const AOstraGridMarker* Grid = Cast<AOstraGridMarker>(Group.Owner))
			{
				const int32 X = FMath::Clamp(Grid->GridX, 1, 8);
				const int32 Y = FMath::Clamp(Grid->GridY, 1, 8);
				const int32 Z = FMath::Clamp(Grid->GridZ, 1, 8);
				auto Node = [&](const AOstraCaptureMarker* Marker, FIntVector& OutIndex)
				{
					const int32 I = ChildIndex(Grid->ChildMarkers, Marker);
					if (I == INDEX_NONE)
					{
						OutIndex = FIntVector(0, 0, 0);
						return 0;
					}
					OutIndex = FIntVector(I / (Z * Y), (I / Z) % Y, I % Z);
					return OutIndex.X + (OutIndex.Y + Y * OutIndex.Z) * X;
				};
				Group.Markers.StableSort(
				    [&](const AOstraCaptureMarker& A, const AOstraCaptureMarker& B)
				    {
					    FIntVector Unused;
					    return Node(&A, Unused) < Node(&B, Unused);
				    });
				for (const AOstraCaptureMarker* Marker : Group.Markers)
				{
					FIntVector Index;
					NodeIndices.Add(Node(Marker, Index));
					Indices.Add(Index);
					Dims.Add(FIntVector(X, Y, Z));
				}
			}
			else if (const AOstraSplineMarker* Spline = Cast<AOstraSplineMarker>(Group.Owner))
			{
				Group.Markers.StableSort(
				    [Spline](const AOstraCaptureMarker& A, const AOstraCaptureMarker& B)
				    { return ChildIndex(Spline->ChildMarkers, &A) < ChildIndex(Spline->ChildMarkers, &B); });
				for (int32 K = 0; K < Group.Markers.Num(); ++K)
				{
					Indices.Add(FIntVector(K, 0, 0));
					NodeIndices.Add(K);
					Dims.Add(FIntVector(Group.Markers.Num(), 1, 1));
				}
			}
			for (int32 K = 0; K < Group.Markers.Num(); ++K)
			{
				AOstraCaptureMarker* Marker = Group.Markers[K];
				FOstraExportMarker& Record = Records.AddDefaulted_GetRef();
				Record.Name = CaptureName(Marker);
				Record.OutputDir = PanoramaOutputDir(Record.Name);
				// At the precision the state file gives positions back: a resumed upload then writes the very
				// manifest of the first attempt, not a second one under another content hash.
				Record.Position = Marker->GetRootComponent()
				                      ? FVector(FVector3f(Marker->GetRootComponent()->GetComponentLocation()))
				                      : FVector::ZeroVector;
				Record.GridIndex = Indices[K];
				Record.Dims = Dims[K];
				Record.NodeIndex = NodeIndices[K];
				Record.GroupType = Group.Type;
				Record.GroupPath = Group.Path;
				Record.GroupName = Group.Label;
				OutRenderList.Add(Marker);
			}
		}
		return Records;
	}
} // namespace

FString GetSelectionMismatchReason(UOstraEditorSubsystem& Subsystem)
{
	auto Differ = [](const FString& A, const FString& B)
	{ return !A.IsEmpty() && !B.IsEmpty() && !A.Equals(B, ESearchCase::IgnoreCase); };
	if (Differ(Subsystem.ActiveAsset.ProjectId, Subsystem.ActiveProject.Id))
	{
		return TEXT("the selected asset does not belong to the active project");
	}
	if (Differ(Subsystem.ActiveProject.OrganisationId, Subsystem.ActiveOrganisation.Id))
	{
		return TEXT("the selected project does not belong to the active workspace");
	}
	if (Differ(Subsystem.ActiveAsset.OrganisationId, Subsystem.ActiveOrganisation.Id))
	{
		return TEXT("the selected asset does not belong to the active workspace");
	}
	return FString();
}

FReply SOstraCaptureTab::OnRenderClicked()
{
	if (SelectedMarkers.Num() == 0 || bIsExportingModels)
	{
		return FReply::Handled();
	}
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	bool bHasPanorama = false;
	for (AOstraCaptureMarker* Marker : SelectedMarkers)
	{
		bHasPanorama |= IsValid(Marker) && IsPanoramaCamera(Marker);
	}
	FOstraCaptureRenderCalls& Calls = FOstraCaptureRenderCalls::Get();
	if (!bHasPanorama || !IsSignedInWithAsset(Subsystem) || !Calls.HasMarkedModels(FOstraEngineUtils::GetEditorWorld()))
	{
		return RenderSelectedMarkers();
	}
	const FString Reason = GetSelectionMismatchReason(*Subsystem);
	if (!Reason.IsEmpty())
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem, CannotExportText(Reason));
		return FReply::Handled();
	}
	bIsExportingModels = true;
	const TWeakPtr<SOstraCaptureTab> WeakTab = StaticCastSharedRef<SOstraCaptureTab>(AsShared());
	Calls.ExportMarkedModels(Subsystem,
	                         [WeakTab](bool bOk, FString Error)
	                         {
		                         TSharedPtr<SOstraCaptureTab> Tab = WeakTab.Pin();
		                         if (!Tab)
		                         {
			                         return;
		                         }
		                         Tab->bIsExportingModels = false;
		                         if (bOk)
		                         {
			                         Tab->RenderSelectedMarkers();
		                         }
		                         else
		                         {
			                         FOstraEngineUtils::BroadcastStatus(
			                             FOstraEngineUtils::GetOstraSubsystem(),
			                             FString::Printf(TEXT("Capture stopped, model export failed: %s"), *Error));
		                         }
	                         });
	return FReply::Handled();
}

FReply SOstraCaptureTab::RenderSelectedMarkers()
{
	if (SelectedMarkers.Num() == 0)
	{
		return FReply::Handled();
	}
	TArray<AOstraCaptureMarker*> Photos;
	TArray<TWeakObjectPtr<AOstraCaptureMarker>> Panoramas;
	for (AOstraCaptureMarker* Marker : SelectedMarkers)
	{
		if (!IsValid(Marker))
		{
			continue;
		}
		Marker->RenderSettings.Resolution = SelectedResolution;
		if (IsPanoramaCamera(Marker))
		{
			Panoramas.Add(Marker);
		}
		else
		{
			Photos.Add(Marker);
		}
	}
	if (Photos.Num() > 0 && Panoramas.Num() > 0)
	{
		// One movie render runs at a time: the panoramas start once the photos have rendered, on the next
		// tick so that the photo render has left the queue by then.
		const TWeakPtr<SOstraCaptureTab> WeakTab = StaticCastSharedRef<SOstraCaptureTab>(AsShared());
		RenderStandaloneMarkersAsync(Photos,
		                             [WeakTab, Panoramas]
		                             {
			                             FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
			                                 [WeakTab, Panoramas](float)
			                                 {
				                                 if (TSharedPtr<SOstraCaptureTab> Tab = WeakTab.Pin())
				                                 {
					                                 Tab->StartPanoramaRender(Panoramas);
				                                 }
				                                 return false;
			                                 }));
		                             });
		return FReply::Handled();
	}
	if (Photos.Num() > 0)
	{
		RenderStandaloneMarkersAsync(Photos);
	}
	if (Panoramas.Num() > 0)
	{
		StartPanoramaRender(Panoramas);
	}
	return FReply::Handled();
}

void SOstraCaptureTab::StartPanoramaRender(TArray<TWeakObjectPtr<AOstraCaptureMarker>> Panoramas)
{
	TArray<AOstraCaptureMarker*> Live;
	for (const TWeakObjectPtr<AOstraCaptureMarker>& Weak : Panoramas)
	{
		if (AOstraCaptureMarker* Marker = Weak.Get(); IsValid(Marker) && IsPanoramaCamera(Marker))
		{
			Live.Add(Marker);
		}
	}
	if (Live.Num() == 0)
	{
		return;
	}
	TArray<AOstraCaptureMarker*> RenderList;
	TArray<TWeakObjectPtr<AActor>> GroupActors;
	const TArray<FOstraExportMarker> Records = BuildRecords(Live, RenderList, GroupActors);
	const FString VersionId = FOstraLib::NewUuid();
	const FIntPoint Size = ResolutionToSize(SelectedResolution);
	const EOstraExportFormat Format = SelectedExportFormat;
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();

	// Every refusal comes before the state file is written, so a resumable earlier state survives it.
	TArray<FString> Dirs;
	for (const FOstraExportMarker& Record : Records)
	{
		Dirs.Add(Record.OutputDir);
	}
	if (FOstraUploadingFolders::IsAnyUploading(Dirs))
	{
		FOstraEngineUtils::BroadcastStatus(
		    Subsystem, TEXT("Cannot render \u2014 the upload of these cameras is still running. Please wait for "
		                    "it to finish, then try again."));
		return;
	}
	if (Subsystem)
	{
		const FString Reason = GetSelectionMismatchReason(*Subsystem);
		if (!Reason.IsEmpty())
		{
			FOstraEngineUtils::BroadcastStatus(Subsystem, CannotExportText(Reason));
			return;
		}
	}

	FOstraExportState State;
	FString RenderAssetId;
	if (Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty())
	{
		RenderAssetId = Subsystem->ActiveAsset.Id;
		State.VersionId = VersionId;
		State.AssetId = RenderAssetId;
		State.OrganisationId =
		    !Subsystem->ActiveProject.OrganisationId.IsEmpty() ? Subsystem->ActiveProject.OrganisationId
		    : !Subsystem->ActiveOrganisation.Id.IsEmpty()      ? Subsystem->ActiveOrganisation.Id
		                                                       : Subsystem->GetCredentials().OrganisationId;
		State.ProjectId = Subsystem->ActiveProject.Id;
		State.ProjectName = Subsystem->ActiveProject.Name;
		State.AssetName = Subsystem->ActiveAsset.Name;
		State.ResolutionX = Size.X;
		State.ResolutionY = Size.Y;
		State.ExportFormat = Format;
		State.Markers = Records;
	}

	const TWeakPtr<SOstraCaptureTab> WeakTab = StaticCastSharedRef<SOstraCaptureTab>(AsShared());
	TSharedRef<bool> bCompleted = MakeShared<bool>(false);
	auto OnRendered =
	    [Records, VersionId, Size, Format, State, RenderAssetId, WeakTab, GroupActors, Dirs, bCompleted](bool bSuccess)
	{
		*bCompleted = true;
		UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		TSharedPtr<SOstraCaptureTab> Tab = WeakTab.Pin();
		if (!bSuccess)
		{
			if (!RenderAssetId.IsEmpty())
			{
				DeleteExportStateFile(RenderAssetId);
			}
			FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Render failed."));
			if (Tab)
			{
				Tab->bIsRendering = false;
				Tab->SetGroupStatus(GroupActors, EOstraQueueRowStatus::None, false);
				Tab->CheckForResumableExport();
			}
			return;
		}
		if (Tab)
		{
			Tab->bIsRendering = false;
			Tab->SetGroupStatus(GroupActors, EOstraQueueRowStatus::Rendered, true);
		}
		// Nothing was saved when no asset was active at the start: there is nothing to resume later.
		if (!IsSignedInWithAsset(Subsystem) || RenderAssetId.IsEmpty())
		{
			if (!RenderAssetId.IsEmpty())
			{
				DeleteExportStateFile(RenderAssetId);
			}
			FOstraEngineUtils::BroadcastStatus(Subsystem,
			                                   TEXT("Render complete. No asset linked \u2014 skipping upload."));
			return;
		}
		State.Save(TEXT("upload_pending"));
		if (!Subsystem->ActiveAsset.Id.Equals(RenderAssetId, ESearchCase::IgnoreCase))
		{
			FOstraEngineUtils::BroadcastStatus(
			    Subsystem, TEXT("Render complete, but the asset selection changed during render. Re-select the "
			                    "original asset to resume the upload."));
			if (Tab)
			{
				Tab->CheckForResumableExport();
			}
			return;
		}
		if (!State.ProjectId.IsEmpty() && !State.ProjectId.Equals(Subsystem->ActiveProject.Id, ESearchCase::IgnoreCase))
		{
			FOstraEngineUtils::BroadcastStatus(
			    Subsystem, TEXT("Render complete, but the project selection changed during render. Re-select the "
			                    "original project and asset to resume the upload."));
			if (Tab)
			{
				Tab->CheckForResumableExport();
			}
			return;
		}
		FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Tiling panoramas and uploading..."));
		TArray<FOstraMarkerUploadData> Uploads;
		for (const FOstraExportMarker& Record : Records)
		{
			Uploads.Add(Record.ToUploadData());
		}
		FOstraUploadingFolders::Add(Dirs);
		Subsystem->UploadMarkersAsync(
		    Uploads, VersionId, Size, Format,
		    [Subsystem](int32 Done, int32 Total, FString FileName)
		    {
			    FOstraEngineUtils::BroadcastStatus(
			        Subsystem, FText::Format(LOCTEXT("UploadProgress", "Uploading {0}  {1} / {2}..."),
			                                 FText::FromString(FileName), FText::AsNumber(Done), FText::AsNumber(Total))
			                       .ToString());
		    },
		    [Subsystem, RenderAssetId, VersionId, Dirs, WeakTab](bool bOk, FString Error)
		    {
			    FOstraUploadingFolders::Remove(Dirs);
			    FOstraEngineUtils::BroadcastStatus(Subsystem, bOk && Error.IsEmpty() ? FString(TEXT("Export complete."))
			                                                  : Error.IsEmpty()      ? FString(TEXT("Upload failed."))
			                                                                         : Error);
			    if (bOk)
			    {
				    // A newer render of the asset may have saved its own state meanwhile: only this version's goes.
				    FOstraExportState Current;
				    FString Stage;
				    if (LoadExportState(RenderAssetId, Current, Stage) &&
				        Current.VersionId.Equals(VersionId, ESearchCase::IgnoreCase))
				    {
					    DeleteExportStateFile(RenderAssetId);
				    }
				    if (UOstraEditorSubsystem* Now = FOstraEngineUtils::GetOstraSubsystem();
				        Now && !Now->ActiveAsset.Id.IsEmpty())
				    {
					    Now->FetchAssetAsync(Now->ActiveAsset.Id, [](bool, FOstraAsset) {});
				    }
			    }
			    if (TSharedPtr<SOstraCaptureTab> Tab = WeakTab.Pin())
			    {
				    Tab->CheckForResumableExport();
			    }
		    });
	};

	FString Error;
	if (!FOstraCaptureRenderCalls::Get().RenderPanoramas(RenderList, Format, Error, OnRendered))
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem, Error);
		return;
	}
	if (*bCompleted)
	{
		return;
	}
	if (!RenderAssetId.IsEmpty())
	{
		State.Save(TEXT("rendering"));
		bCanResume = false;
	}
	bIsRendering = true;
	SetGroupStatus(GroupActors, EOstraQueueRowStatus::Rendering, false);
	FOstraEngineUtils::BroadcastStatus(
	    Subsystem, Records.Num() == 1
	                   ? FText::Format(LOCTEXT("RenderQueued", "Rendering {0}... will upload when complete."),
	                                   FText::FromString(Records[0].Name))
	                         .ToString()
	                   : FText::Format(LOCTEXT("RenderQueuedN", "Rendering {0} cameras... will upload when complete."),
	                                   FText::AsNumber(Records.Num()))
	                         .ToString());
}

FReply SOstraCaptureTab::OnCancelRenderClicked()
{
	FOstraCaptureRenderCalls::Get().CancelPanoramas();
	FOstraEngineUtils::BroadcastStatus(FOstraEngineUtils::GetOstraSubsystem(), TEXT("Cancelling render..."));
	return FReply::Handled();
}

void SOstraCaptureTab::SetGroupStatus(const TArray<TWeakObjectPtr<AActor>>& Groups, EOstraQueueRowStatus Status,
                                      bool bStampDate)
{
	const FDateTime Now = FDateTime::Now();
	for (const TWeakObjectPtr<AActor>& Group : Groups)
	{
		if (!Group.IsValid())
		{
			continue;
		}
		RowStatus.Add(Group, Status);
		if (bStampDate)
		{
			RowRenderDates.Add(Group, Now);
		}
	}
}

void SOstraCaptureTab::SetMarkerStatus(const TWeakObjectPtr<AActor>& Marker, EOstraQueueRowStatus Status)
{
	if (Marker.IsValid())
	{
		RowStatus.Add(Marker, Status);
	}
}

#undef LOCTEXT_NAMESPACE
