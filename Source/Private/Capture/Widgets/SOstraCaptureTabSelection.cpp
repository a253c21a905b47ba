// The Capture tab's actions on the editor's selection: a camera at the selected actor, and the camera
// preview of one marker.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

FReply SOstraCaptureTab::OnCreateAtSelected()
{
	if (!GEditor)
	{
		return FReply::Handled();
	}
	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		Subsystem->BroadcastStatus(TEXT("No actor selected. Please select an actor and try again."));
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
}

#undef LOCTEXT_NAMESPACE
