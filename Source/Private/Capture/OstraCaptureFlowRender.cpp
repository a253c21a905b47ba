// The capture flow's render: model export, the photo and panorama renders of the selection, and the
// export-state file around the panorama render.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/OstraCaptureHelpers.h"
#include "Capture/OstraCaptureRenderCalls.h"
#include "Capture/OstraUploadingFolders.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Containers/Ticker.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"

// Runs a render click. StartRender may first export the level's marked models, then
// RenderSelectedMarkers splits the selection into standalone photo cameras and grid or spline
// panorama cameras. StartPanoramaRender orders the panorama cameras into records through
// BuildRecords. It refuses while an upload of the same folders runs or the selection mismatches,
// then starts the panorama render. For the active asset it keeps an export-state file, saved as
// rendering at the start and as upload_pending once rendered, before UploadPanoramas sends the
// renders. bIsExportingModels gates the click, and the queue rows follow each stage.
#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	FString CaptureName(const AOstraCaptureMarker* Marker)
	{
		// Same naming rule as the photo batch: MarkerName, or the object name when that is empty.
		return Marker->MarkerName.IsEmpty() ? Marker->GetName() : Marker->MarkerName;
	}

	bool IsPanoramaCamera(const AOstraCaptureMarker* Marker)
	{
		// A camera counts as a panorama camera only while it is attached to a grid or spline
		// actor.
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
		// 0 for a grid, 1 for a spline; BuildRecords sets 1 only for splines.
		uint8 Type = 0;
		// The grid or spline that the cameras are attached to; groups are matched by this pointer.
		AActor* Owner = nullptr;
		FString Label;
		// grid_N or spline_N, numbered per type in group order.
		FString Path;
		TArray<AOstraCaptureMarker*> Markers;
	};

	int32 ChildIndex(const TArray<TObjectPtr<AOstraCaptureMarker>>& Children, const AOstraCaptureMarker* Marker)
	{
		// Linear search by pointer; returns INDEX_NONE when the camera is not a child.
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
		// Natural name order comes first, so groups appear in the order of their first-named
		// camera. Example: Cam2 on spline S, Cam3 on grid H and Cam10 on grid G give the groups S,
		// H, G with the paths spline_0, grid_0, grid_1.
		Panoramas.StableSort([](const AOstraCaptureMarker& A, const AOstraCaptureMarker& B)
		                     { return OstraCapture::NaturalNameLess(CaptureName(&A), CaptureName(&B)); });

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
				// A group whose grid or spline name is empty falls back to the actor label.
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
				// Each axis is clamped to 1..8 before the index math.
				const int32 X = FMath::Clamp(Grid->GridX, 1, 8);
				const int32 Y = FMath::Clamp(Grid->GridY, 1, 8);
				const int32 Z = FMath::Clamp(Grid->GridZ, 1, 8);
				auto Node = [&](const AOstraCaptureMarker* Marker, FIntVector& OutIndex)
				{
					const int32 I = ChildIndex(Grid->ChildMarkers, Marker);
					if (I == INDEX_NONE)
					{
						// A camera that is not among the children gets index (0, 0, 0) and node 0.
						OutIndex = FIntVector(0, 0, 0);
						return 0;
					}
					// The child index runs Z fastest, then Y, then X; the node index returned runs
					// X fastest. Example with 2 x 2 x 2: child 1 becomes (0, 0, 1), and its node
					// is 0 + (0 + 2 * 1) * 2 = 4.
					OutIndex = FIntVector(I / (Z * Y), (I / Z) % Y, I % Z);
					return OutIndex.X + (OutIndex.Y + Y * OutIndex.Z) * X;
				};
				// Sorting by node puts the grid's records in node order.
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
				// Spline cameras keep the order of the spline's children. They are then numbered
				// 0..n-1 over the selected cameras only, with Dims (n, 1, 1); with 3 of 5 cameras
				// selected, Dims is (3, 1, 1).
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
				// Output folder derived from the camera name by the render manager.
				Record.OutputDir = FOstraRenderManager::MarkerOutputFolder(Record.Name);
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
				// The render list is filled in record order, so entry K of one matches entry K of
				// the other.
				OutRenderList.Add(Marker);
			}
		}
		return Records;
	}
} // namespace

void FOstraCaptureFlow::StartRender()
{
	// Returns while nothing is selected or a model export is still running.
	if (SelectedMarkers.Num() == 0 || bIsExportingModels)
	{
		return;
	}
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	bool bHasPanorama = false;
	for (const TWeakObjectPtr<AOstraCaptureMarker>& Weak : SelectedMarkers)
	{
		const AOstraCaptureMarker* Marker = Weak.Get();
		bHasPanorama |= IsValid(Marker) && IsPanoramaCamera(Marker);
	}
	FOstraCaptureRenderCalls& Calls = FOstraCaptureRenderCalls::Get();
	// The model export only runs when a panorama camera is selected, the user is signed in with an
	// active asset and the level has marked models. Otherwise the selection renders at once.
	if (!bHasPanorama || !IsSignedInWithAsset(Subsystem) || !Calls.HasMarkedModels(FOstraEngineUtils::GetEditorWorld()))
	{
		RenderSelectedMarkers();
		return;
	}
	// A selection mismatch stops the click before anything is exported.
	const FString Reason = OstraCapture::GetSelectionMismatchReason(*Subsystem);
	if (!Reason.IsEmpty())
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem, CannotExportText(Reason));
		return;
	}
	// Stays set until the export's completion, so a second click cannot start another export
	// meanwhile.
	bIsExportingModels = true;
	const TWeakPtr<FOstraCaptureFlow> WeakFlow = AsShared();
	Calls.ExportMarkedModels(Subsystem,
	                         [WeakFlow](bool bOk, FString Error)
	                         {
		                         TSharedPtr<FOstraCaptureFlow> Flow = WeakFlow.Pin();
		                         if (!Flow)
		                         {
			                         return;
		                         }
		                         Flow->bIsExportingModels = false;
		                         if (bOk)
		                         {
			                         Flow->RenderSelectedMarkers();
		                         }
		                         else
		                         {
			                         // A failed export renders nothing.
			                         FOstraEngineUtils::BroadcastStatus(
			                             FOstraEngineUtils::GetOstraSubsystem(),
			                             FString::Printf(TEXT("Capture stopped, model export failed: %s"), *Error));
		                         }
	                         });
}

void FOstraCaptureFlow::RenderSelectedMarkers()
{
	if (SelectedMarkers.Num() == 0)
	{
		return;
	}
	TArray<AOstraCaptureMarker*> Photos;
	TArray<TWeakObjectPtr<AOstraCaptureMarker>> Panoramas;
	for (const TWeakObjectPtr<AOstraCaptureMarker>& Weak : SelectedMarkers)
	{
		AOstraCaptureMarker* Marker = Weak.Get();
		if (!IsValid(Marker))
		{
			continue;
		}
		// The tab's resolution is stamped on every selected camera, photo or panorama, before the
		// split.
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
		const TWeakPtr<FOstraCaptureFlow> WeakFlow = AsShared();
		RenderStandaloneMarkersAsync(Photos,
		                             [WeakFlow, Panoramas]
		                             {
			                             FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
			                                 [WeakFlow, Panoramas](float)
			                                 {
				                                 if (TSharedPtr<FOstraCaptureFlow> Flow = WeakFlow.Pin())
				                                 {
					                                 Flow->StartPanoramaRender(Panoramas);
				                                 }
				                                 // Returning false removes the ticker after its one
				                                 // call.
				                                 return false;
			                                 }));
		                             });
		return;
	}
	// With only one kind selected, that kind starts directly.
	if (Photos.Num() > 0)
	{
		RenderStandaloneMarkersAsync(Photos);
	}
	if (Panoramas.Num() > 0)
	{
		StartPanoramaRender(Panoramas);
	}
}

void FOstraCaptureFlow::StartPanoramaRender(const TArray<TWeakObjectPtr<AOstraCaptureMarker>>& Panoramas)
{
	// The cameras are checked again, since they may have been deleted or detached from their group
	// while the photos rendered.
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
	const FIntPoint Size = ResolutionToSize(SelectedResolution);
	const EOstraExportFormat Format = SelectedExportFormat;
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();

	// Every refusal comes before the state file is written, so a resumable earlier state survives it.
	if (FOstraUploadingFolders::IsAnyUploading(GetExportMarkerFolders(Records)))
	{
		FOstraEngineUtils::BroadcastStatus(
		    Subsystem, TEXT("Cannot render \u2014 the upload of these cameras is still running. Please wait for "
		                    "it to finish, then try again."));
		return;
	}
	// The selection check only runs with a subsystem. Without one, the render still goes ahead but
	// nothing is saved.
	if (Subsystem)
	{
		const FString Reason = OstraCapture::GetSelectionMismatchReason(*Subsystem);
		if (!Reason.IsEmpty())
		{
			FOstraEngineUtils::BroadcastStatus(Subsystem, CannotExportText(Reason));
			return;
		}
	}

	// The state of this render: what a resume needs, and what the upload after the render sends.
	FOstraExportState State;
	// The version id is fixed per render and travels inside the state.
	State.VersionId = FOstraLib::NewUuid();
	State.ResolutionX = Size.X;
	State.ResolutionY = Size.Y;
	State.ExportFormat = Format;
	State.Markers = Records;
	// Nothing is saved when no asset is active at the start: there is nothing to resume later.
	const bool bSaved = Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty();
	if (bSaved)
	{
		State.AssetId = Subsystem->ActiveAsset.Id;
		// Organisation is the project's, else the active organisation's, else the one in the
		// stored credentials.
		State.OrganisationId =
		    !Subsystem->ActiveProject.OrganisationId.IsEmpty() ? Subsystem->ActiveProject.OrganisationId
		    : !Subsystem->ActiveOrganisation.Id.IsEmpty()      ? Subsystem->ActiveOrganisation.Id
		                                                       : Subsystem->GetCredentials().OrganisationId;
		State.ProjectId = Subsystem->ActiveProject.Id;
		State.ProjectName = Subsystem->ActiveProject.Name;
		State.AssetName = Subsystem->ActiveAsset.Name;
	}

	const TWeakPtr<FOstraCaptureFlow> WeakFlow = AsShared();
	// Set by OnRendered. It is read after RenderPanoramas returns, to tell whether the completion
	// already ran inside that call.
	TSharedRef<bool> bCompleted = MakeShared<bool>(false);
	auto OnRendered = [State, bSaved, WeakFlow, GroupActors, bCompleted](bool bSuccess)
	{
		*bCompleted = true;
		UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		TSharedPtr<FOstraCaptureFlow> Flow = WeakFlow.Pin();
		if (!bSuccess)
		{
			// A failed render removes this render's state file, and CheckForResumableExport then
			// refreshes the resume offer.
			if (bSaved)
			{
				DeleteExportStateFile(State.AssetId);
			}
			FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Render failed."));
			if (Flow)
			{
				Flow->bIsRendering = false;
				Flow->SetGroupStatus(GroupActors, EOstraQueueRowStatus::None, false);
				Flow->CheckForResumableExport();
			}
			return;
		}
		if (Flow)
		{
			Flow->bIsRendering = false;
			Flow->SetGroupStatus(GroupActors, EOstraQueueRowStatus::Rendered, true);
		}
		// When signed out, or started without an asset, the renders stay local and the state file
		// is dropped.
		if (!IsSignedInWithAsset(Subsystem) || !bSaved)
		{
			if (bSaved)
			{
				DeleteExportStateFile(State.AssetId);
			}
			FOstraEngineUtils::BroadcastStatus(Subsystem,
			                                   TEXT("Render complete. No asset linked \u2014 skipping upload."));
			return;
		}
		// Saved as upload_pending before the selection checks, so a changed selection still leaves
		// something to resume.
		State.Save(TEXT("upload_pending"));
		// The saved state waits for the original selection; the tab offers to resume once it is back.
		const TCHAR* SelectionChanged = nullptr;
		// The asset is compared first; the project is compared only when the state recorded one.
		if (!Subsystem->ActiveAsset.Id.Equals(State.AssetId, ESearchCase::IgnoreCase))
		{
			SelectionChanged = TEXT("Render complete, but the asset selection changed during render. Re-select the "
			                        "original asset to resume the upload.");
		}
		else if (!State.ProjectId.IsEmpty() &&
		         !State.ProjectId.Equals(Subsystem->ActiveProject.Id, ESearchCase::IgnoreCase))
		{
			SelectionChanged = TEXT("Render complete, but the project selection changed during render. Re-select the "
			                        "original project and asset to resume the upload.");
		}
		if (SelectionChanged)
		{
			FOstraEngineUtils::BroadcastStatus(Subsystem, SelectionChanged);
			if (Flow)
			{
				Flow->CheckForResumableExport();
			}
			return;
		}
		FOstraEngineUtils::BroadcastStatus(Subsystem, TEXT("Tiling panoramas and uploading..."));
		// The render's own upload goes on when the tab closed meanwhile: its state file is written already.
		UploadPanoramas(WeakFlow, Subsystem, State, false);
	};

	FString Error;
	// A refused start only reports the error; no state file was written and the rows keep their
	// status.
	if (!FOstraCaptureRenderCalls::Get().RenderPanoramas(RenderList, Format, Error, OnRendered))
	{
		FOstraEngineUtils::BroadcastStatus(Subsystem, Error);
		return;
	}
	// If the completion already ran during RenderPanoramas, saving the rendering state and marking
	// the rows Rendering would overwrite its outcome, so nothing more happens.
	if (*bCompleted)
	{
		return;
	}
	if (bSaved)
	{
		State.Save(TEXT("rendering"));
		// This render's state now stands for the asset, so the resume offer is withdrawn until the
		// render ends.
		bCanResume = false;
	}
	bIsRendering = true;
	// Group rows show Rendering without a date; OnRendered stamps the date only on success.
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

void FOstraCaptureFlow::CancelRender()
{
	// Cancels the panorama render only; photo renders are not touched here.
	FOstraCaptureRenderCalls::Get().CancelPanoramas();
	FOstraEngineUtils::BroadcastStatus(FOstraEngineUtils::GetOstraSubsystem(), TEXT("Cancelling render..."));
}

#undef LOCTEXT_NAMESPACE
