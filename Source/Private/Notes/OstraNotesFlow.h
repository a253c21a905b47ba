// The Notes tab's work outside Slate: the notes' refresh and grouping, the open conversation and the previews.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"

class FJsonObject;
class UOstraEditorSubsystem;
struct FOstraNotePanorama;

/** What changed in the conversation, so that the widgets showing it know what to redo. */
enum class EOstraNoteConversationChange : uint8
{
	/** The user opened a note: the conversation slides in. */
	Opened,
	/** The conversation was closed by the user or by a change of asset: it slides out. */
	Closed,
	/** A refetch of the notes kept the same note open, with the replies it showed. */
	Reloaded,
	/** The open note's replies arrived. */
	RepliesArrived,
	/** A reply to the open note was posted. */
	ReplySent,
};

/**
 * Follows the editor subsystem for the Notes tab: fetches the active asset's notes and groups them by camera
 * and by model through the filters, keeps the note whose conversation is open with its replies, posts
 * replies and status changes, frames a note's marker, styles the note markers in the level and previews a
 * note in the viewer. Widgets observe it through its events; every request it sends answers it weakly, so
 * an answer that arrives after the flow is gone does nothing.
 */
class FOstraNotesFlow : public TSharedFromThis<FOstraNotesFlow>
{
public:
	/** The notes of one capture position, one photo, or of notes without a position. */
	struct FCameraGroup
	{
		FString Key;
		FString DisplayName;
		TArray<TSharedPtr<FOstraNote>> Notes;
	};

	/** The notes left on one scene object of a model. */
	struct FModelNoteGroup
	{
		FString SceneObjectName;
		TArray<TSharedPtr<FOstraNote>> Notes;
	};

	DECLARE_MULTICAST_DELEGATE_OneParam(FOnConversationChanged, EOstraNoteConversationChange);

	/** Removes the flow's handlers from the subsystem's events. */
	~FOstraNotesFlow();

	/** Follows the subsystem's events and, when signed in with an asset active, groups and fetches its notes. */
	void Start();

	// Refresh.
	/** Fetches the active asset's notes; the groups follow the subsystem's notes event. */
	void Refresh();
	bool CanRefresh() const;
	/** The active asset's name; empty when none is active. */
	FString GetActiveAssetName() const;
	/** Whether the "no asset" hint shows: no asset is active and no notes are listed. */
	bool ShowsNoAssetHint() const;
	/** Whether the "no notes" hint shows: an asset is active but no notes are listed. */
	bool ShowsNoNotesHint() const;
	/** The error line under the list; empty when the last request went well. */
	const FText& GetError() const { return Error; }

	// Grouping and filters.
	/** Groups the subsystem's notes again through the filters and announces it. */
	void Regroup();
	const TArray<FCameraGroup>& GetCameraGroups() const { return CameraGroups; }
	const TArray<FModelNoteGroup>& GetModelGroups() const { return ModelGroups; }
	bool IsShowingResolved() const { return bShowResolved; }
	bool IsAssignedToMe() const { return bAssignedToMe; }
	bool IsSearching() const { return !SearchText.IsEmpty(); }
	void SetShowResolved(bool bShow);
	void SetAssignedToMe(bool bAssigned);
	void SetSearchText(const FString& Text);
	/** The signed-in user's id; empty when signed out. */
	FString GetUserId() const;
	bool PassesFilters(const FOstraNote& Note, const FString& UserId) const;
	/** The group name a note is listed under: its camera card's or its scene object's. */
	FString GetNoteGroupDisplayName(const TSharedPtr<FOstraNote>& Note) const;
	/** The note's name; an unnamed annotation is called by its number of strokes. */
	static FString GetNoteDisplayTitle(const FOstraNote& Note);
	static bool IsResolved(const FOstraNote& Note);

	// The level.
	/** Frames the note's marker in the first perspective viewport; photos have none. */
	void FrameNoteInViewport(const FOstraNote& Note) const;
	/** The note markers' style; unset without a subsystem. */
	TOptional<FOstraNoteMarkerStyle> GetMarkerStyle() const;
	/** Restyles the note markers in the level. */
	void SetMarkerStyle(const FOstraNoteMarkerStyle& Style);

	// Conversation.
	void OpenNote(TSharedPtr<FOstraNote> Note);
	void CloseNote();
	bool IsConversationOpen() const { return bConversationOpen; }
	const TSharedPtr<FOstraNote>& GetActiveNote() const { return ActiveNote; }
	const FString& GetActiveNoteId() const { return ActiveNoteId; }
	/** Posts the typed text, trimmed, as a reply to the open note; blank text and a second post wait. */
	void PostReply(const FString& Typed);
	/** Whether the open note's reply is on its way to the service. */
	bool IsReplyInFlight() const;
	/** Resolves the open note, or opens it again. */
	void ToggleStatus();

	// Previews.
	/** Fetches the note's model, photo or panorama and starts the viewer on it; one preview per note at a time. */
	void OpenPreview(TSharedPtr<FOstraNote> Note);
	/** The tile cache folder of a panorama: "pano_tiles" and its tile hash in the preview folder; empty when the
	 * hash is not a plain name. */
	static FString GetPanoramaTileFolder(const FOstraNotePanorama& Panorama);

	/** The groups were rebuilt. */
	FSimpleMulticastDelegate OnGroupsChanged;
	/** Another asset became active: the view forgets what it had opened. Raised before the groups are emptied. */
	FSimpleMulticastDelegate OnAssetChanged;
	FOnConversationChanged OnConversationChanged;

private:
	static UOstraEditorSubsystem* GetSubsystem();
	void HandleAuthStateChanged();
	void HandleAssetsChanged();
	void HandleNotesChanged();
	void SetError(const FText& Text) { Error = Text; }

	TArray<FCameraGroup> GroupNotesByNodeId() const;
	TArray<FModelNoteGroup> GroupNotesBySceneObject() const;
	TSharedPtr<FOstraNote> FindNoteById(const FString& NoteId) const;

	void RefreshActiveReplies();

	void OpenModelPreview(TSharedPtr<FOstraNote> Note);
	void OpenImagePreview(TSharedPtr<FOstraNote> Note);
	void OpenPanoramaPreview(TSharedPtr<FOstraNote> Note);
	void FinishPanoramaPreview(TSharedPtr<FOstraNote> Note, const FOstraNotePanorama& Panorama, bool bTilesAvailable,
	                           const FString& TileFolder);
	void LaunchPreview(const FString& NoteId, const FString& Mode, const FString& Extension, const TArray<uint8>& Bytes,
	                   const TSharedRef<FJsonObject>& Data, const TArray<FString>& ExtraArgs);
	void FinishPreview(const FString& NoteId, const FString& Message);

	TArray<FCameraGroup> CameraGroups;
	TArray<FModelNoteGroup> ModelGroups;
	bool bShowResolved = false;
	bool bAssignedToMe = false;
	FString SearchText;
	FText Error;

	TSharedPtr<FOstraNote> ActiveNote;
	FString ActiveNoteId;
	bool bConversationOpen = false;
	/** Ids of the notes whose reply is being posted: a second post waits for the answer. */
	TSet<FString> RepliesInFlight;
	TSet<FString> PreviewsInFlight;

	/** The three subscriptions to the subsystem's events, removed with the flow. */
	FDelegateHandle AuthHandle;
	FDelegateHandle AssetsHandle;
	FDelegateHandle NotesHandle;
};
