// The Capture tab's CREATE actions: cameras at the viewport or the selection, grids and splines, their
// rebuilds and deletions, and the one camera preview.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "ScopedTransaction.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	void AddValidChildren(TSet<AOstraCaptureMarker*>& Selection,
	                      const TArray<TObjectPtr<AOstraCaptureMarker>>& Children)
	{
		for (AOstraCaptureMarker* Child : Children)
		{
			if (IsValid(Child))
			{
				Selection.Add(Child);
			}
		}
	}

	void RemoveChildren(TSet<AOstraCaptureMarker*>& Selection, const TArray<TObjectPtr<AOstraCaptureMarker>>& Children)
	{
		for (AOstraCaptureMarker* Child : Children)
		{
			Selection.Remove(Child);
		}
	}
} // namespace

FString MakeNextActorName(UWorld* World, UClass* Class, const FString& Fallback, const FString& Prefix)
{
	if (!World)
	{
		return Fallback;
	}
	int32 Count = 0;
	for (TActorIterator<AActor> It(World, Class); It; ++It)
	{
		++Count;
	}
	return FString::Printf(TEXT("%s_%s_%03d"), *World->GetMapName(), *Prefix, Count + 1);
}

FEditorViewportClient* FindPerspectiveViewportClient()
{
	if (!GEditor)
	{
		return nullptr;
	}
	for (FEditorViewportClient* Client : GEditor->GetAllViewportClients())
	{
		if (Client && Client->IsPerspective())
		{
			return Client;
		}
	}
	return nullptr;
}

FVector GetViewportSpawnLocation(const FEditorViewportClient* Client, bool bBehind)
{
	if (!Client)
	{
		return FVector::ZeroVector;
	}
	const double Distance = bBehind ? -15.0 : 15.0;
	return Client->GetViewLocation() + Distance * Client->GetViewRotation().Vector();
}

FString SOstraCaptureTab::GetNextMarkerName() const
{
	return MakeNextActorName(FOstraEngineUtils::GetEditorWorld(), AOstraCaptureMarker::StaticClass(),
	                         TEXT("OstraCapture_001"), TEXT("OstraCapture"));
}

FString SOstraCaptureTab::GetNextGridName() const
{
	return MakeNextActorName(FOstraEngineUtils::GetEditorWorld(), AOstraGridMarker::StaticClass(),
	                         TEXT("OstraGrid_001"), TEXT("OstraGrid"));
}

FString SOstraCaptureTab::GetNextSplineName() const
{
	return MakeNextActorName(FOstraEngineUtils::GetEditorWorld(), AOstraSplineMarker::StaticClass(),
	                         TEXT("OstraSpline_001"), TEXT("OstraSpline"));
}

FReply SOstraCaptureTab::OnCreateAtViewport()
{
	if (!GEditor)
	{
		return FReply::Handled();
	}
	FTransform Transform = FTransform::Identity;
	if (const FEditorViewportClient* Client = FindPerspectiveViewportClient())
	{
		const FRotator Rotation = Client->GetViewRotation();
		Transform =
		    FTransform(Rotation.Quaternion(), Client->GetViewLocation() + 15.0 * Rotation.Vector(), FVector::OneVector);
	}
	const FString Name = GetNextMarkerName();
	FOstraEngineUtils::BroadcastStatus(
	    FText::Format(LOCTEXT("MarkerName", "Marker -- {0}."), FText::FromString(Name)).ToString());
	SpawnMarker(Transform, Name);
	return FReply::Handled();
}

AOstraCaptureMarker* SOstraCaptureTab::SpawnMarker(const FTransform& Transform, const FString& Name)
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

FReply SOstraCaptureTab::OnCreateGrid()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!GEditor || !World)
	{
		return FReply::Handled();
	}
	FVector Location = FVector::ZeroVector;
	if (const FEditorViewportClient* Client = FindPerspectiveViewportClient())
	{
		Location = GetViewportSpawnLocation(Client, true);
	}
	const FScopedTransaction Transaction(LOCTEXT("SpawnGrid", "Spawn Ostra Capture Grid"));
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transactional;
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(
	    AOstraGridMarker::StaticClass(), FTransform(FQuat::Identity, Location, FVector::OneVector), Parameters);
	if (!Grid)
	{
		return FReply::Handled();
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
	AddValidChildren(SelectedMarkers, Grid->ChildMarkers);
	RefreshMarkerList();
	FOstraEngineUtils::BroadcastStatus(FText::Format(LOCTEXT("GridCreated", "Created {0}  ({1} cameras)."),
	                                                 FText::FromString(Name), FText::AsNumber(Grid->ChildMarkers.Num()))
	                                       .ToString());
	return FReply::Handled();
}

FReply SOstraCaptureTab::OnCreateSpline()
{
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!GEditor || !World)
	{
		return FReply::Handled();
	}
	FVector Location = FVector::ZeroVector;
	if (const FEditorViewportClient* Client = FindPerspectiveViewportClient())
	{
		Location = GetViewportSpawnLocation(Client, true);
	}
	const FScopedTransaction Transaction(LOCTEXT("SpawnSpline", "Spawn Ostra Capture Spline"));
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transactional;
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(
	    AOstraSplineMarker::StaticClass(), FTransform(FQuat::Identity, Location, FVector::OneVector), Parameters);
	if (!Spline)
	{
		return FReply::Handled();
	}
	const FString Name = GetNextSplineName();
	Spline->SplineName = Name;
	Spline->CameraCount = SplineCameraCount;
	Spline->SetActorLabel(Name);
	Spline->SetFolderPath(FName(TEXT("Ostra/Splines")));
	Spline->RebuildSpline();
	ActiveSpline = Spline;
	AddValidChildren(SelectedMarkers, Spline->ChildMarkers);
	RefreshMarkerList();
	FOstraEngineUtils::BroadcastStatus(FText::Format(LOCTEXT("SplineCreated", "Created {0}  ({1} cameras)."),
	                                                 FText::FromString(Name),
	                                                 FText::AsNumber(Spline->ChildMarkers.Num()))
	                                       .ToString());
	return FReply::Handled();
}

void SOstraCaptureTab::RebuildActiveGrid()
{
	AOstraGridMarker* Grid = ActiveGrid.Get();
	if (!IsValid(Grid))
	{
		return;
	}
	RemoveChildren(SelectedMarkers, Grid->ChildMarkers);
	Grid->GridX = GridX;
	Grid->GridY = GridY;
	Grid->GridZ = GridZ;
	Grid->GridSpacingCm = GridSpacingCm;
	Grid->RebuildGrid();
	AddValidChildren(SelectedMarkers, Grid->ChildMarkers);
	RefreshMarkerList();
}

void SOstraCaptureTab::RebuildActiveSpline()
{
	AOstraSplineMarker* Spline = ActiveSpline.Get();
	if (!IsValid(Spline))
	{
		return;
	}
	RemoveChildren(SelectedMarkers, Spline->ChildMarkers);
	Spline->CameraCount = SplineCameraCount;
	Spline->RebuildSpline();
	AddValidChildren(SelectedMarkers, Spline->ChildMarkers);
	RefreshMarkerList();
}

void SOstraCaptureTab::DeleteGridActor(AOstraGridMarker* Grid)
{
	if (!IsValid(Grid))
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("DeleteGrid", "Delete Ostra Capture Grid"));
	RemoveChildren(SelectedMarkers, Grid->ChildMarkers);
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

void SOstraCaptureTab::DeleteSplineActor(AOstraSplineMarker* Spline)
{
	if (!IsValid(Spline))
	{
		return;
	}
	const FScopedTransaction Transaction(LOCTEXT("DeleteSpline", "Delete Ostra Capture Spline"));
	RemoveChildren(SelectedMarkers, Spline->ChildMarkers);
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

void SOstraCaptureTab::DeleteMarker(AOstraCaptureMarker* Marker)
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

FReply SOstraCaptureTab::OnDeleteGrid()
{
	DeleteGridActor(ActiveGrid.Get());
	return FReply::Handled();
}

FReply SOstraCaptureTab::OnDeleteSpline()
{
	DeleteSplineActor(ActiveSpline.Get());
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
