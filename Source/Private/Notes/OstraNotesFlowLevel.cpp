// What the Notes flow does in the level: frames a note's marker in the first perspective viewport and
// restyles the note markers.

#include "Core/OstraEditorSubsystem.h"
#include "Editor.h"
#include "EditorViewportClient.h"
#include "EngineUtils.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/OstraNotesFlow.h"

void FOstraNotesFlow::FrameNoteInViewport(const FOstraNote& Note) const
{
	if (!GEditor)
	{
		return;
	}
	UWorld* World = GEditor->GetEditorWorldContext().World();
	// Photos have no marker in the level.
	if (!World || Note.bIsImageNote)
	{
		return;
	}
	// A model's notes share one badge marker, keyed by their scene object (or their model asset).
	const FString Key = !Note.bIsModelNote                ? Note.Id
	                    : !Note.SceneObjectName.IsEmpty() ? Note.SceneObjectName
	                                                      : Note.AssetId;
	const AOstraNoteHitMarker* Marker = nullptr;
	for (TActorIterator<AOstraNoteHitMarker> It(World); It; ++It)
	{
		if (It->NoteId.Equals(Key, ESearchCase::IgnoreCase))
		{
			Marker = *It;
			break;
		}
	}
	if (!Marker)
	{
		return;
	}
	// Some room around the marker, so a small disc is not framed edge to edge.
	const FBox Bounds = Marker->GetComponentsBoundingBox(true, false);
	if (!Bounds.IsValid)
	{
		return;
	}
	const FBox Box = Bounds.ExpandBy(50.0);
	for (FEditorViewportClient* Client : GEditor->GetAllViewportClients())
	{
		if (Client && Client->IsPerspective())
		{
			Client->FocusViewportOnBox(Box, false);
			return;
		}
	}
}

TOptional<FOstraNoteMarkerStyle> FOstraNotesFlow::GetMarkerStyle() const
{
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	return Subsystem ? TOptional<FOstraNoteMarkerStyle>(Subsystem->GetNoteMarkerStyle())
	                 : TOptional<FOstraNoteMarkerStyle>();
}

void FOstraNotesFlow::SetMarkerStyle(const FOstraNoteMarkerStyle& Style)
{
	if (UOstraEditorSubsystem* Subsystem = GetSubsystem())
	{
		Subsystem->SetNoteMarkerStyle(Style);
	}
}
