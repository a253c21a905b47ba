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
#include "Engine/World.h"
#include "ScopedTransaction.h"
#include "Selection.h"

// Creates, rebuilds and deletes the capture actors that the render queue lists, and switches the
// single camera preview. Standalone cameras spawn at the perspective viewport or at the first
// selected actor. Grids and splines go through shared templates that spawn the group, name it,
// configure it and rebuild it, then select its child cameras. Each spawn, rebuild and delete calls
// RefreshMarkerList so the queue rows follow, and each create and delete runs inside an editor
// transaction. The GridX, GridY, GridZ, spacing and spline count fields hold the settings for the
// next group, and through the Edit methods for the active one too.
#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

// Stores the settings only; unlike the Edit methods, it leaves the active grid as it is.
void FOstraCaptureFlow::SetGridCounts(int32 X, int32 Y, int32 Z, float SpacingCm)
{
	GridX = X;
	GridY = Y;
	GridZ = Z;
	GridSpacingCm = SpacingCm;
}

int32 FOstraCaptureFlow::GetGridCount(int32 Axis) const
{
	// Any axis other than 0 or 1 reads Z, so Axis 5 returns GridZ.
	return Axis == 0 ? GridX : Axis == 1 ? GridY : GridZ;
}

// Writes through the same axis choice as GetGridCount, then pushes all four grid settings into the
// active grid. With no active grid, only the next grid changes.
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

// With no active spline, the level is left alone and the count only applies to the next
// CreateSpline.
void FOstraCaptureFlow::EditSplineCameraCount(int32 Count)
{
	SplineCameraCount = Count;
	RebuildActiveSpline();
}

FString FOstraCaptureFlow::GetNextMarkerName() const
{
	// The seed name and the prefix go to OstraCapture::MakeNextActorName, together with the editor
	// world and the marker class.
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
	// Without a perspective viewport, the camera spawns at the world origin, unrotated.
	FTransform Transform = FTransform::Identity;
	if (const FEditorViewportClient* Client = FOstraEngineUtils::FindPerspectiveViewportClient())
	{
		const FRotator Rotation = Client->GetViewRotation();
		// The camera faces the view direction, 15 units in front of the eye, at unit scale.
		Transform =
		    FTransform(Rotation.Quaternion(), Client->GetViewLocation() + 15.0 * Rotation.Vector(), FVector::OneVector);
	}
	const FString Name = GetNextMarkerName();
	// The status names the camera before the spawn, so it shows even when SpawnMarker returns
	// null.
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
	if (USelection* Selection = GEditor->GetSelectedActors())
	{
		// Takes the first actor the selection iterator yields and ignores any other selected
		// actors.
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
	// Copies the root's full world transform, scale included. An actor without a root component
	// gives the origin.
	const FTransform Transform = Root ? Root->GetComponentTransform() : FTransform::Identity;
	// The status is only sent when the spawn succeeded.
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
	// RF_Transactional together with the scoped transaction makes the spawn undoable as one step.
	Parameters.ObjectFlags = RF_Transactional;
	AOstraCaptureMarker* Marker =
	    World->SpawnActor<AOstraCaptureMarker>(AOstraCaptureMarker::StaticClass(), Transform, Parameters);
	if (Marker)
	{
		Marker->MarkerName = Name;
		Marker->SetActorLabel(Name);
		Marker->SetFolderPath(FName(TEXT("Ostra/Cameras")));
		// New cameras start at 4K. RenderSelectedMarkers overwrites this with the tab's resolution
		// before each render.
		Marker->RenderSettings.Resolution = EOstraRenderResolution::Res_4K;
		// The queue is rescanned before the new camera joins the selection.
		RefreshMarkerList();
		SelectedMarkers.Add(Marker);
	}
	return Marker;
}

// Shared by CreateGrid and CreateSpline. It spawns the group at the viewport spawn location (the
// origin without a perspective viewport), lets Configure copy the tab's settings into it and runs
// Rebuild to make the child cameras. It then makes the group active and selects all of its
// children before the queue is rescanned.
template <typename TGroup, typename TConfigure>
void FOstraCaptureFlow::CreateGroup(TWeakObjectPtr<TGroup>& Active, const FText& TransactionName,
                                    FString (FOstraCaptureFlow::*NextName)() const, const TCHAR* Folder,
                                    TConfigure&& Configure, void (TGroup::*Rebuild)(), const FText& CreatedFormat)
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!GEditor || !World)
	{
		return;
	}
	FVector Location = FVector::ZeroVector;
	if (const FEditorViewportClient* Client = FOstraEngineUtils::FindPerspectiveViewportClient())
	{
		Location = OstraCapture::GetViewportSpawnLocation(Client, true);
	}
	const FScopedTransaction Transaction(TransactionName);
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transactional;
	TGroup* Group = World->SpawnActor<TGroup>(TGroup::StaticClass(),
	                                          FTransform(FQuat::Identity, Location, FVector::OneVector), Parameters);
	if (!Group)
	{
		return;
	}
	// Named after it stands in the level, so that the name counts it.
	const FString Name = (this->*NextName)();
	Configure(*Group, Name);
	Group->SetActorLabel(Name);
	Group->SetFolderPath(FName(Folder));
	(Group->*Rebuild)();
	Active = Group;
	SelectChildren(Group->ChildMarkers);
	RefreshMarkerList();
	FOstraEngineUtils::BroadcastStatus(
	    FText::Format(CreatedFormat, FText::FromString(Name), FText::AsNumber(Group->ChildMarkers.Num())).ToString());
}

void FOstraCaptureFlow::CreateGrid()
{
	CreateGroup(
	    ActiveGrid, LOCTEXT("SpawnGrid", "Spawn Ostra Capture Grid"), &FOstraCaptureFlow::GetNextGridName,
	    TEXT("Ostra/Grids"),
	    [this](AOstraGridMarker& Grid, const FString& Name)
	    {
		    // At the defaults, a new grid copies 3, 3, 1 and 800 cm.
		    Grid.GridName = Name;
		    Grid.GridX = GridX;
		    Grid.GridY = GridY;
		    Grid.GridZ = GridZ;
		    Grid.GridSpacingCm = GridSpacingCm;
	    },
	    &AOstraGridMarker::RebuildGrid, LOCTEXT("GridCreated", "Created {0}  ({1} cameras)."));
}

void FOstraCaptureFlow::CreateSpline()
{
	CreateGroup(
	    ActiveSpline, LOCTEXT("SpawnSpline", "Spawn Ostra Capture Spline"), &FOstraCaptureFlow::GetNextSplineName,
	    TEXT("Ostra/Splines"),
	    [this](AOstraSplineMarker& Spline, const FString& Name)
	    {
		    Spline.SplineName = Name;
		    Spline.CameraCount = SplineCameraCount;
	    },
	    &AOstraSplineMarker::RebuildSpline, LOCTEXT("SplineCreated", "Created {0}  ({1} cameras)."));
}

// The old children are deselected before Apply, and the children present afterwards are selected.
// This way, cameras the rebuild drops leave the selection and the group stays fully selected. A
// null or destroyed group is ignored.
template <typename TGroup, typename TApply> void FOstraCaptureFlow::RebuildGroup(TGroup* Group, TApply&& Apply)
{
	if (!IsValid(Group))
	{
		return;
	}
	DeselectChildren(Group->ChildMarkers);
	Apply(*Group);
	SelectChildren(Group->ChildMarkers);
	RefreshMarkerList();
}

// Clears the group's row status and render date, forgets it as the active group, then clears its
// child cameras and destroys it, all in one transaction. The children are deselected first so the
// selection keeps no entries for them.
template <typename TGroup>
void FOstraCaptureFlow::DeleteGroup(TGroup* Group, TWeakObjectPtr<TGroup>& Active, const FText& TransactionName)
{
	if (!IsValid(Group))
	{
		return;
	}
	const FScopedTransaction Transaction(TransactionName);
	DeselectChildren(Group->ChildMarkers);
	RowStatus.Remove(TWeakObjectPtr<AActor>(Group));
	RowRenderDates.Remove(TWeakObjectPtr<AActor>(Group));
	if (Active.Get() == Group)
	{
		Active.Reset();
	}
	Group->ClearMarkers();
	Group->Destroy();
	RefreshMarkerList();
}

void FOstraCaptureFlow::RebuildActiveGrid()
{
	RebuildGroup(ActiveGrid.Get(),
	             [this](AOstraGridMarker& Grid)
	             {
		             Grid.GridX = GridX;
		             Grid.GridY = GridY;
		             Grid.GridZ = GridZ;
		             Grid.GridSpacingCm = GridSpacingCm;
		             Grid.RebuildGrid();
	             });
}

void FOstraCaptureFlow::RebuildActiveSpline()
{
	RebuildGroup(ActiveSpline.Get(),
	             [this](AOstraSplineMarker& Spline)
	             {
		             Spline.CameraCount = SplineCameraCount;
		             Spline.RebuildSpline();
	             });
}

void FOstraCaptureFlow::DeleteGridActor(AOstraGridMarker* Grid)
{
	DeleteGroup(Grid, ActiveGrid, LOCTEXT("DeleteGrid", "Delete Ostra Capture Grid"));
}

void FOstraCaptureFlow::DeleteSplineActor(AOstraSplineMarker* Spline)
{
	DeleteGroup(Spline, ActiveSpline, LOCTEXT("DeleteSpline", "Delete Ostra Capture Spline"));
}

void FOstraCaptureFlow::DeleteMarker(AOstraCaptureMarker* Marker)
{
	if (!IsValid(Marker))
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("DeleteMarker", "Delete Ostra Capture Marker"));
	// The camera leaves the selection, and the preview if it is the previewed one, before it is
	// destroyed.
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
	// A null active grid makes DeleteGroup return at once.
	DeleteGridActor(ActiveGrid.Get());
}

void FOstraCaptureFlow::DeleteActiveSpline()
{
	DeleteSplineActor(ActiveSpline.Get());
}

void FOstraCaptureFlow::ToggleCameraPreview(AOstraCaptureMarker* Marker)
{
	// Trace with A previewed: clicking A turns A off and returns with no preview. Clicking B turns
	// A off, then turns B on and selects it. A null Marker only hides the current preview.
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
	// Adds the camera to the editor selection with notification, without deselecting other actors.
	GEditor->SelectActor(Marker, true, true, false, false);
}

#undef LOCTEXT_NAMESPACE
