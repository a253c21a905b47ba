// Framing a note's marker in the first perspective level viewport.

#include "Editor.h"
#include "EditorViewportClient.h"
#include "EngineUtils.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Widgets/SOstraNotesTab.h"

void SOstraNotesTab::FrameNoteInViewport(TSharedPtr<FOstraNote> Note)
{
	if (!Note.IsValid() || !GEditor)
	{
		return;
	}
	UWorld* World = GEditor->GetEditorWorldContext().World();
	// Photos have no marker in the level.
	if (!World || Note->bIsImageNote)
	{
		return;
	}
	// A model's notes share one badge marker, keyed by their scene object (or their model asset).
	const FString Key = !Note->bIsModelNote                ? Note->Id
	                    : !Note->SceneObjectName.IsEmpty() ? Note->SceneObjectName
	                                                       : Note->AssetId;
	AOstraNoteHitMarker* Marker = nullptr;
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
