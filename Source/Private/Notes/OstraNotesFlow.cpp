// The Notes flow's life: its subscriptions to the subsystem, the refresh, the answers to the subsystem's
// events and the filters.

#include "Notes/OstraNotesFlow.h"

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

FOstraNotesFlow::~FOstraNotesFlow()
{
	// Reopening the panel builds a new tab and flow; the old one's handlers must not pile up in the events.
	if (UOstraEditorSubsystem* Subsystem = GetSubsystem())
	{
		Subsystem->OnAuthStateChanged.Remove(AuthHandle);
		Subsystem->OnAssetsChanged.Remove(AssetsHandle);
		Subsystem->OnNotesChanged.Remove(NotesHandle);
	}
}

void FOstraNotesFlow::Start()
{
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem)
	{
		return;
	}
	AuthHandle = Subsystem->OnAuthStateChanged.AddSP(this, &FOstraNotesFlow::HandleAuthStateChanged);
	AssetsHandle = Subsystem->OnAssetsChanged.AddSP(this, &FOstraNotesFlow::HandleAssetsChanged);
	NotesHandle = Subsystem->OnNotesChanged.AddSP(this, &FOstraNotesFlow::HandleNotesChanged);
	if (Subsystem->IsAuthenticated() && !Subsystem->ActiveAsset.Id.IsEmpty())
	{
		Regroup();
		Refresh();
	}
}

UOstraEditorSubsystem* FOstraNotesFlow::GetSubsystem()
{
	return FOstraEngineUtils::GetOstraSubsystem();
}

void FOstraNotesFlow::Refresh()
{
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem || !Subsystem->IsAuthenticated())
	{
		return;
	}
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	// The groups themselves are rebuilt by the notes event, raised before this completion.
	Subsystem->FetchNotesAsync(Subsystem->ActiveAsset.Id,
	                           [WeakFlow](bool bOk, TArray<FOstraNote>)
	                           {
		                           if (const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin())
		                           {
			                           Flow->SetError(bOk ? FText::GetEmpty()
			                                              : LOCTEXT("FetchFailed", "Failed to load notes."));
		                           }
	                           });
}

bool FOstraNotesFlow::CanRefresh() const
{
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	return Subsystem && Subsystem->IsAuthenticated();
}

FString FOstraNotesFlow::GetActiveAssetName() const
{
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	return Subsystem ? Subsystem->ActiveAsset.Name : FString();
}

bool FOstraNotesFlow::ShowsNoAssetHint() const
{
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem)
	{
		return true;
	}
	return Subsystem->ActiveAsset.Id.IsEmpty() && CameraGroups.Num() == 0 && ModelGroups.Num() == 0;
}

bool FOstraNotesFlow::ShowsNoNotesHint() const
{
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	return Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty() && CameraGroups.Num() == 0 && ModelGroups.Num() == 0;
}

void FOstraNotesFlow::HandleAuthStateChanged()
{
	Refresh();
}

void FOstraNotesFlow::HandleAssetsChanged()
{
	CameraGroups.Empty();
	ModelGroups.Empty();
	OnAssetChanged.Broadcast();
	bShowResolved = false;
	bAssignedToMe = false;
	CloseNote();
	Regroup();
	Refresh();
}

void FOstraNotesFlow::HandleNotesChanged()
{
	const FString OpenId = ActiveNoteId;
	const bool bWasOpen = bConversationOpen;
	TArray<FOstraComment> Replies;
	if (ActiveNote.IsValid())
	{
		Replies = ActiveNote->Replies;
	}
	bConversationOpen = false;
	ActiveNote.Reset();
	ActiveNoteId.Empty();

	Regroup();

	if (!bWasOpen || OpenId.IsEmpty())
	{
		return;
	}
	// The conversation stays on the same note, with the replies it showed until they are fetched again. A note
	// the filters now hide closes it without a slide.
	const TSharedPtr<FOstraNote> Found = FindNoteById(OpenId);
	if (!Found.IsValid())
	{
		return;
	}
	Found->Replies = MoveTemp(Replies);
	ActiveNote = Found;
	ActiveNoteId = OpenId;
	bConversationOpen = true;
	OnConversationChanged.Broadcast(EOstraNoteConversationChange::Reloaded);
	RefreshActiveReplies();
}

TSharedPtr<FOstraNote> FOstraNotesFlow::FindNoteById(const FString& NoteId) const
{
	const auto Find = [&NoteId](const TArray<TSharedPtr<FOstraNote>>& Notes)
	{
		const TSharedPtr<FOstraNote>* Found =
		    Notes.FindByPredicate([&NoteId](const TSharedPtr<FOstraNote>& Note)
		                          { return Note.IsValid() && Note->Id.Equals(NoteId, ESearchCase::IgnoreCase); });
		return Found ? *Found : TSharedPtr<FOstraNote>();
	};
	for (const FCameraGroup& Group : CameraGroups)
	{
		if (const TSharedPtr<FOstraNote> Note = Find(Group.Notes))
		{
			return Note;
		}
	}
	for (const FModelNoteGroup& Group : ModelGroups)
	{
		if (const TSharedPtr<FOstraNote> Note = Find(Group.Notes))
		{
			return Note;
		}
	}
	return nullptr;
}

void FOstraNotesFlow::SetShowResolved(bool bShow)
{
	bShowResolved = bShow;
	Regroup();
}

void FOstraNotesFlow::SetAssignedToMe(bool bAssigned)
{
	bAssignedToMe = bAssigned;
	Regroup();
}

void FOstraNotesFlow::SetSearchText(const FString& Text)
{
	SearchText = Text;
	Regroup();
}

FString FOstraNotesFlow::GetUserId() const
{
	const UOstraEditorSubsystem* Subsystem = GetSubsystem();
	return Subsystem ? Subsystem->GetCredentials().UserId : FString();
}

#undef LOCTEXT_NAMESPACE
