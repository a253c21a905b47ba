// The Capture tab's actions on the editor's selection: a camera at the selected actor, and the camera
// preview of one marker.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Components/SceneComponent.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"
#include "Engine/Selection.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

FReply SOstraCaptureTab::OnCreateAtSelected()
{
	if (!GEditor)
	{
		return FReply::Handled();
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
		return FReply::Handled();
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
	return FReply::Handled();
}

void SOstraCaptureTab::ToggleCameraPreview(AOstraCaptureMarker* Marker)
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
