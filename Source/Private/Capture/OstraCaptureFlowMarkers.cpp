// The capture flow's CREATE actions: cameras at the viewport or the selection, grids and splines, their
// rebuilds and deletions, and the one camera preview.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/OstraCaptureHelpers.h"
#include "Components/SceneComponent.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/Selection.h"
#include "Engine/World.h"
#include "ScopedTransaction.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

void FOstraCaptureFlow::SetGridCounts(int32 X, int32 Y, int32 Z, float SpacingCm)
{
	GridX = X;
	GridY = Y;
	GridZ = Z;
	GridSpacingCm = SpacingCm;
}

int32 FOstraCaptureFlow::GetGridCount(int32 Axis) const
{
	return Axis == 0 ? GridX : Axis == 1 ? GridY : GridZ;
}

void FOstraCaptureFlow::EditGridCount(int32 Axis, int32 Count)
{
	(Axis == 0 ? GridX : Axis == 1 ? GridY : GridZ) = Count;
	RebuildActiveGrid();
}

void FOstraCaptureFlow::EditGridSpacing(float SpacingCm)
{
	GridSpacingCm = SpacingCm;
	RebuildActiveGrid();
}

void FOstraCaptureFlow::EditSplineCameraCount(int32 Count)
{
	SplineCameraCount = Count;
	RebuildActiveSpline();
}

FString FOstraCaptureFlow::GetNextMarkerName() const
{
	return OstraCapture::MakeNextActorName(FOstraEngineUtils::GetEditorWorld(), AOstraCaptureMarker::StaticClass(),
	                                       TEXT("OstraCapture_001"), TEXT("OstraCapture"));
}

FString FOstraCaptureFlow::GetNextGridName() const
{
	return OstraCapture::MakeNextActorName(FOstraEngineUtils::GetEditorWorld(), AOstraGridMarker::StaticClass(),
	                                       TEXT("OstraGrid_001"), TEXT("OstraGrid"));
}

FString FOstraCaptureFlow::GetNextSplineName() const
{
	return OstraCapture::MakeNextActorName(FOstraEngineUtils::GetEditorWorld(), AOstraSplineMarker::StaticClass(),
	                                       TEXT("OstraSpline_001"), TEXT("OstraSpline"));
}

void FOstraCaptureFlow::CreateMarkerAtViewport()
{
	if (!GEditor)
	{
		return;
	}
	FTransform Transform = FTransform::Identity;
	if (const FEditorViewportClient* Client = OstraCapture::FindPerspectiveViewportClient())
	{
		const FRotator Rotation = Client->GetViewRotation();
		Transform =
		    FTransform(Rotation.Quaternion(), Client->GetViewLocation() + 15.0 * Rotation.Vector(), FVector::OneVector);
	}
	const FString Name = GetNextMarkerName();
	FOstraEngineUtils::BroadcastStatus(
	    FText::Format(LOCTEXT("MarkerName", "Marker -- {0}."), FText::FromString(Name)).ToString());
	SpawnMarker(Transform, Name);
}

void FOstraCaptureFlow::CreateMarkerAtSelection()
{
	if (!GEditor)
	{
		return;
	}
	AActor* Selected = nullptr;
	if (const USelection* Selection = GEditor->GetSelectedActors())
	{
		for (FSelectionIterator It(*Selection); It; ++It)
		{
			if (AActor* Actor = Cast<AActor>(*It))
			{
				Selected = Actor;
				break;
			}
		}
	}
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Selected)
	{
		if (Subsystem)
		{
			Subsystem->BroadcastStatus(TEXT("No actor selected. Please select an actor and try again."));
		}
		return;
	}
	const FString Name = GetNextMarkerName();
	const USceneComponent* Root = Selected->GetRootComponent();
	const FTransform Transform = Root ? Root->GetComponentTransform() : FTransform::Identity;
	if (SpawnMarker(Transform, Name) && Subsystem)
	{
		Subsystem->BroadcastStatus(
		    FText::Format(LOCTEXT("CreatedAtSelection", "Created {0} at selection"), FText::FromString(Name))
		        .ToString());
	}
}

AOstraCaptureMarker* FOstraCaptureFlow::SpawnMarker(const FTransform& Transform, const FString& Name)
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return nullptr;
	}
	const FScopedTransaction Transaction(LOCTEXT("SpawnMarker", "Spawn Ostra Capture Marker"));
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transactional;
	AOstraCaptureMarker* Marker =
	    World->SpawnActor<AOstraCaptureMarker>(AOstraCaptureMarker::StaticClass(), Transform, Parameters);
	if (Marker)
	{
		Marker->MarkerName = Name;
		Marker->SetActorLabel(Name);
		Marker->SetFolderPath(FName(TEXT("Ostra/Cameras")));
		Marker->RenderSettings.Resolution = EOstraRenderResolution::Res_4K;
		RefreshMarkerList();
		SelectedMarkers.Add(Marker);
	}
	return Marker;
}

void FOstraCaptureFlow::CreateGrid()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!GEditor || !World)
	{
		return;
	}
	FVector Location = FVector::ZeroVector;
	if (const FEditorViewportClient* Client = OstraCapture::FindPerspectiveViewportClient())
	{
		Location = OstraCapture::GetViewportSpawnLocation(Client, true);
	}
	const FScopedTransaction Transaction(LOCTEXT("SpawnGrid", "Spawn Ostra Capture Grid"));
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transactional;
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(
	    AOstraGridMarker::StaticClass(), FTransform(FQuat::Identity, Location, FVector::OneVector), Parameters);
	if (!Grid)
	{
		return;
	}
	const FString Name = GetNextGridName();
	Grid->GridName = Name;
	Grid->GridX = GridX;
	Grid->GridY = GridY;
	Grid->GridZ = GridZ;
	Grid->GridSpacingCm = GridSpacingCm;
	Grid->SetActorLabel(Name);
	Grid->SetFolderPath(FName(TEXT("Ostra/Grids")));
	Grid->RebuildGrid();
	ActiveGrid = Grid;
	SelectChildren(Grid->ChildMarkers);
	RefreshMarkerList();
	FOstraEngineUtils::BroadcastStatus(FText::Format(LOCTEXT("GridCreated", "Created {0}  ({1} cameras)."),
	                                                 FText::FromString(Name), FText::AsNumber(Grid->ChildMarkers.Num()))
	                                       .ToString());
}

void FOstraCaptureFlow::CreateSpline()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!GEditor || !World)
	{
		return;
	}
	FVector Location = FVector::ZeroVector;
	if (const FEditorViewportClient* Client = OstraCapture::FindPerspectiveViewportClient())
	{
		Location = OstraCapture::GetViewportSpawnLocation(Client, true);
	}
	const FScopedTransaction Transaction(LOCTEXT("SpawnSpline", "Spawn Ostra Capture Spline"));
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transactional;
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(
	    AOstraSplineMarker::StaticClass(), FTransform(FQuat::Identity, Location, FVector::OneVector), Parameters);
	if (!Spline)
	{
		return;
	}
	const FString Name = GetNextSplineName();
	Spline->SplineName = Name;
	Spline->CameraCount = SplineCameraCount;
	Spline->SetActorLabel(Name);
	Spline->SetFolderPath(FName(TEXT("Ostra/Splines")));
	Spline->RebuildSpline();
	ActiveSpline = Spline;
	SelectChildren(Spline->ChildMarkers);
	RefreshMarkerList();
	FOstraEngineUtils::BroadcastStatus(FText::Format(LOCTEXT("SplineCreated", "Created {0}  ({1} cameras)."),
	                                                 FText::FromString(Name),
	                                                 FText::AsNumber(Spline->ChildMarkers.Num()))
	                                       .ToString());
}

void FOstraCaptureFlow::RebuildActiveGrid()
{
	AOstraGridMarker* Grid = ActiveGrid.Get();
	if (!IsValid(Grid))
	{
		return;
	}
	DeselectChildren(Grid->ChildMarkers);
	Grid->GridX = GridX;
	Grid->GridY = GridY;
	Grid->GridZ = GridZ;
	Grid->GridSpacingCm = GridSpacingCm;
	Grid->RebuildGrid();
	SelectChildren(Grid->ChildMarkers);
	RefreshMarkerList();
}

void FOstraCaptureFlow::RebuildActiveSpline()
{
	AOstraSplineMarker* Spline = ActiveSpline.Get();
	if (!IsValid(Spline))
	{
		return;
	}
	DeselectChildren(Spline->ChildMarkers);
	Spline->CameraCount = SplineCameraCount;
	Spline->RebuildSpline();
	SelectChildren(Spline->ChildMarkers);
	RefreshMarkerList();
}

void FOstraCaptureFlow::DeleteGridActor(AOstraGridMarker* Grid)
{
	if (!IsValid(Grid))
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("DeleteGrid", "Delete Ostra Capture Grid"));
	DeselectChildren(Grid->ChildMarkers);
	RowStatus.Remove(TWeakObjectPtr<AActor>(Grid));
	RowRenderDates.Remove(TWeakObjectPtr<AActor>(Grid));
	if (ActiveGrid.Get() == Grid)
	{
		ActiveGrid.Reset();
	}
	Grid->ClearMarkers();
	Grid->Destroy();
	RefreshMarkerList();
}

void FOstraCaptureFlow::DeleteSplineActor(AOstraSplineMarker* Spline)
{
	if (!IsValid(Spline))
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("DeleteSpline", "Delete Ostra Capture Spline"));
	DeselectChildren(Spline->ChildMarkers);
	RowStatus.Remove(TWeakObjectPtr<AActor>(Spline));
	RowRenderDates.Remove(TWeakObjectPtr<AActor>(Spline));
	if (ActiveSpline.Get() == Spline)
	{
		ActiveSpline.Reset();
	}
	Spline->ClearMarkers();
	Spline->Destroy();
	RefreshMarkerList();
}

void FOstraCaptureFlow::DeleteMarker(AOstraCaptureMarker* Marker)
{
	if (!IsValid(Marker))
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("DeleteMarker", "Delete Ostra Capture Marker"));
	SelectedMarkers.Remove(Marker);
	if (PreviewedMarker.Get() == Marker)
	{
		PreviewedMarker.Reset();
	}
	Marker->Destroy();
	RefreshMarkerList();
}

void FOstraCaptureFlow::DeleteActiveGrid()
{
	DeleteGridActor(ActiveGrid.Get());
}

void FOstraCaptureFlow::DeleteActiveSpline()
{
	DeleteSplineActor(ActiveSpline.Get());
}

void FOstraCaptureFlow::ToggleCameraPreview(AOstraCaptureMarker* Marker)
{
	if (AOstraCaptureMarker* Previous = PreviewedMarker.Get(); IsValid(Previous))
	{
		Previous->bDefaultPreviewEnabled = false;
		PreviewedMarker.Reset();
		if (Previous == Marker)
		{
			return;
		}
	}
	if (!IsValid(Marker) || !GEditor)
	{
		return;
	}
	Marker->bDefaultPreviewEnabled = true;
	PreviewedMarker = Marker;
	GEditor->SelectActor(Marker, true, true, false, false);
}

#undef LOCTEXT_NAMESPACE
