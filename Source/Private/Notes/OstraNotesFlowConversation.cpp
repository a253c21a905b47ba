// The Notes flow's conversation: the open note, its replies, a reply posted once and the status button's change.

#include "Core/OstraEditorSubsystem.h"
#include "Notes/OstraNotesFlow.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

void FOstraNotesFlow::OpenNote(TSharedPtr<FOstraNote> Note)
{
	if (!Note.IsValid())
	{
		return;
	}
	ActiveNote = Note;
	ActiveNoteId = Note->Id;
	bConversationOpen = true;
	OnConversationChanged.Broadcast(EOstraNoteConversationChange::Opened);
	RefreshActiveReplies();
}

void FOstraNotesFlow::CloseNote()
{
	bConversationOpen = false;
	ActiveNote.Reset();
	ActiveNoteId.Empty();
	OnConversationChanged.Broadcast(EOstraNoteConversationChange::Closed);
}

void FOstraNotesFlow::RefreshActiveReplies()
{
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem || !ActiveNote.IsValid())
	{
		return;
	}
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	const FString RequestedId = ActiveNote->Id;
	Subsystem->FetchRepliesAsync(RequestedId,
	                             [WeakFlow, RequestedId](bool bOk, TArray<FOstraComment> Replies)
	                             {
		                             const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin();
		                             // Replies of a note the user has left never reach another note's conversation.
		                             if (!Flow.IsValid() || !Flow->bConversationOpen || !Flow->ActiveNote.IsValid() ||
		                                 !Flow->ActiveNote->Id.Equals(RequestedId, ESearchCase::IgnoreCase))
		                             {
			                             return;
		                             }
		                             if (!bOk)
		                             {
			                             Flow->SetError(LOCTEXT("RepliesFailed", "Failed to load replies."));
			                             return;
		                             }
		                             Flow->ActiveNote->Replies = MoveTemp(Replies);
		                             Flow->OnConversationChanged.Broadcast(
		                                 EOstraNoteConversationChange::RepliesArrived);
	                             });
}

bool FOstraNotesFlow::IsReplyInFlight() const
{
	return !ActiveNoteId.IsEmpty() && RepliesInFlight.Contains(ActiveNoteId);
}

void FOstraNotesFlow::PostReply(const FString& Typed)
{
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem || !ActiveNote.IsValid() || IsReplyInFlight())
	{
		return;
	}
	const FString Body = Typed.TrimStartAndEnd();
	if (Body.IsEmpty())
	{
		return;
	}
	// One post per note at a time: a second click or Enter would send the same text again.
	const FString NoteId = ActiveNote->Id;
	RepliesInFlight.Add(NoteId);
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	Subsystem->AddReplyAsync(*ActiveNote, Body,
	                         [WeakFlow, NoteId](bool bOk)
	                         {
		                         const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin();
		                         if (!Flow.IsValid())
		                         {
			                         return;
		                         }
		                         Flow->RepliesInFlight.Remove(NoteId);
		                         if (!bOk)
		                         {
			                         Flow->SetError(LOCTEXT("ReplyFailed", "Failed to send reply."));
			                         return;
		                         }
		                         Flow->SetError(FText::GetEmpty());
		                         // The reply box may now hold text typed into another conversation: only the
		                         // conversation the reply was posted from hears of it.
		                         if (Flow->bConversationOpen &&
		                             Flow->ActiveNoteId.Equals(NoteId, ESearchCase::IgnoreCase))
		                         {
			                         Flow->OnConversationChanged.Broadcast(EOstraNoteConversationChange::ReplySent);
		                         }
	                         });
}

void FOstraNotesFlow::ToggleStatus()
{
	UOstraEditorSubsystem* Subsystem = GetSubsystem();
	if (!Subsystem || !ActiveNote.IsValid())
	{
		return;
	}
	const TWeakPtr<FOstraNotesFlow> WeakFlow = AsShared();
	Subsystem->ToggleNoteStatusAsync(*ActiveNote,
	                                 [WeakFlow](bool bOk)
	                                 {
		                                 const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin();
		                                 if (!bOk && Flow.IsValid())
		                                 {
			                                 Flow->SetError(LOCTEXT("ToggleFailed", "Failed to update status."));
		                                 }
	                                 });
}

#undef LOCTEXT_NAMESPACE
