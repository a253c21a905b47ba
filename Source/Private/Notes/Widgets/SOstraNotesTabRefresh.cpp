// The Notes tab's refresh, its answers to the subsystem's events and the texts and states bound in its layout.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Notes/Widgets/SOstraNotesTab.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

void SOstraNotesTab::RefreshNotes()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !Subsystem->IsAuthenticated())
	{
		return;
	}
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	// The list itself is rebuilt by the notes event, raised before this completion.
	Subsystem->FetchNotesAsync(Subsystem->ActiveAsset.Id,
	                           [WeakTab](bool bOk, TArray<FOstraNote>)
	                           {
		                           const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
		                           if (Tab.IsValid() && Tab->ErrorText.IsValid())
		                           {
			                           Tab->ErrorText->SetText(bOk ? FText::GetEmpty()
			                                                       : LOCTEXT("FetchFailed", "Failed to load notes."));
		                           }
	                           });
}

bool SOstraNotesTab::CanRefreshNotes() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	return Subsystem && Subsystem->IsAuthenticated();
}

FText SOstraNotesTab::GetNotesHeaderText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (Subsystem && !Subsystem->ActiveAsset.Name.IsEmpty())
	{
		return FText::Format(LOCTEXT("NotesFor", "Notes  \u00B7  {0}"), FText::FromString(Subsystem->ActiveAsset.Name));
	}
	return LOCTEXT("NotesHeader", "Notes");
}

EVisibility SOstraNotesTab::GetEmptyNoAssetVisibility() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return EVisibility::Visible;
	}
	if (!Subsystem->ActiveAsset.Id.IsEmpty() || CameraGroups.Num() > 0 || ModelGroups.Num() > 0)
	{
		return EVisibility::Collapsed;
	}
	return EVisibility::Visible;
}

EVisibility SOstraNotesTab::GetEmptyNoNotesVisibility() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Subsystem->ActiveAsset.Id.IsEmpty() || CameraGroups.Num() > 0 || ModelGroups.Num() > 0)
	{
		return EVisibility::Collapsed;
	}
	return EVisibility::Visible;
}

TSharedPtr<FOstraNote> SOstraNotesTab::FindNoteById(const FString& NoteId) const
{
	for (const FCameraGroup& Group : CameraGroups)
	{
		for (const TSharedPtr<FOstraNote>& Note : Group.Notes)
		{
			if (Note.IsValid() && Note->Id.Equals(NoteId, ESearchCase::IgnoreCase))
			{
				return Note;
			}
		}
	}
	for (const FModelNoteGroup& Group : ModelGroups)
	{
		for (const TSharedPtr<FOstraNote>& Note : Group.Notes)
		{
			if (Note.IsValid() && Note->Id.Equals(NoteId, ESearchCase::IgnoreCase))
			{
				return Note;
			}
		}
	}
	return nullptr;
}

void SOstraNotesTab::HandleAuthStateChanged()
{
	RefreshNotes();
}

void SOstraNotesTab::HandleAssetsChanged()
{
	CameraGroups.Empty();
	ModelGroups.Empty();
	ExpandedCameraGroups.Empty();
	ExpandedModelGroups.Empty();
	bShowResolved = false;
	bAssignedToMe = false;
	CloseOverlay();
	RebuildCameraList();
	RefreshNotes();
}

void SOstraNotesTab::HandleNotesChanged()
{
	const FString OpenId = ActiveNoteId;
	const bool bWasOpen = bOverlayOpen;
	TArray<FOstraComment> Replies;
	if (ActiveNote.IsValid())
	{
		Replies = ActiveNote->Replies;
	}
	bOverlayOpen = false;
	ActiveNote.Reset();
	ActiveNoteId.Empty();

	RebuildCameraList();

	if (!bWasOpen || OpenId.IsEmpty())
	{
		return;
	}
	// The conversation stays on the same note, with the replies it showed until they are fetched again.
	const TSharedPtr<FOstraNote> Found = FindNoteById(OpenId);
	if (!Found.IsValid())
	{
		return;
	}
	Found->Replies = MoveTemp(Replies);
	ActiveNote = Found;
	ActiveNoteId = OpenId;
	bOverlayOpen = true;
	if (OverlayHost.IsValid())
	{
		OverlayHost->SetContent(BuildConversationOverlay());
	}
	if (RepliesScrollBox.IsValid())
	{
		RepliesScrollBox->ScrollToEnd();
	}
	RefreshActiveReplies();
}

EVisibility SOstraNotesTab::GetOverlayLayerVisibility() const
{
	return bOverlayOpen || OverlayAnimation.IsPlaying() ? EVisibility::Visible : EVisibility::Collapsed;
}

TOptional<FSlateRenderTransform> SOstraNotesTab::GetOverlayLayerTransform() const
{
	return FSlateRenderTransform(FVector2D((1.f - OverlayAnimation.GetLerp()) * 500.f, 0.f));
}

#undef LOCTEXT_NAMESPACE
