// The dashboard's Notes tab.

#pragma once

#include "CoreMinimal.h"
#include "Animation/CurveSequence.h"
#include "Core/OstraTypes.h"
#include "Input/Reply.h"
#include "Layout/Visibility.h"
#include "Widgets/SCompoundWidget.h"

class FJsonObject;
class SBox;
class SEditableTextBox;
class SScrollBox;
class STextBlock;
class SVerticalBox;
struct FOstraNotePanorama;

/**
 * Lists the review notes of the active asset (with those of its embedded models and the project's
 * photos) grouped by camera and by model, filters and searches them, opens a note's conversation over
 * the list, frames its marker in the level viewport and previews it in the viewer. The notes belong
 * to the editor subsystem; the tab regroups them whenever they change.
 */
class SOstraNotesTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNotesTab) {}
	SLATE_END_ARGS()

	/** Removes the tab's handlers from the subsystem's events. */
	virtual ~SOstraNotesTab() override;

	/** Builds the tab, follows the subsystem's events and shows the notes it already holds. */
	void Construct(const FArguments& InArgs);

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

private:
	friend struct FOstraNotesTabTestAccess;

	// Shell.
	void RefreshNotes();
	bool CanRefreshNotes() const;
	FText GetNotesHeaderText() const;
	EVisibility GetEmptyNoAssetVisibility() const;
	EVisibility GetEmptyNoNotesVisibility() const;
	TSharedPtr<FOstraNote> FindNoteById(const FString& NoteId) const;
	void HandleAuthStateChanged();
	void HandleAssetsChanged();
	void HandleNotesChanged();
	EVisibility GetOverlayLayerVisibility() const;
	TOptional<FSlateRenderTransform> GetOverlayLayerTransform() const;

	// Grouping and filters.
	TArray<FCameraGroup> GroupNotesByNodeId() const;
	TArray<FModelNoteGroup> GroupNotesBySceneObject() const;
	FString GetNoteDisplayTitle(const FOstraNote& Note) const;
	FString GetNoteGroupDisplayName(const TSharedPtr<FOstraNote>& Note) const;
	bool GetNotePassesFilters(const FOstraNote& Note, const FString& UserId) const;
	void OnSearchTextChanged(const FText& Text);

	// List.
	void RebuildCameraList();
	TSharedRef<SWidget> BuildCameraCard(const FCameraGroup& Group);
	TSharedRef<SWidget> BuildModelCard(const FModelNoteGroup& Group);
	TSharedRef<SWidget> BuildGroupCard(const FString& Key, const FString& DisplayName, int32 OpenCount,
	                                   const FString& LatestUpdate, const TArray<TSharedPtr<FOstraNote>>& Notes,
	                                   TSet<FString> SOstraNotesTab::*ExpandedSet);
	TSharedRef<SWidget> BuildNoteRow(TSharedPtr<FOstraNote> Note, int32 Index);
	/** Adds one section (header and card box) of the list; the card builder makes one group's card. */
	template <typename GroupType>
	void AddListSection(const FText& Title, bool SOstraNotesTab::*SectionFlag, const TArray<GroupType>& Groups,
	                    TSharedRef<SWidget> (SOstraNotesTab::*BuildCard)(const GroupType&), float TopPadding,
	                    bool bSearching);

	// Conversation.
	void OpenNote(TSharedPtr<FOstraNote> Note);
	void CloseOverlay();
	TSharedRef<SWidget> BuildConversationOverlay();
	TSharedRef<SWidget> BuildBubble(const FOstraComment& Reply, const FString& UserId);
	FReply OnReplyClicked();
	FReply OnToggleStatusClicked();
	void RefreshActiveReplies();
	/** Whether the open note's reply is on its way to the service. */
	bool IsReplyInFlight() const;

	// Framing and previews.
	void FrameNoteInViewport(TSharedPtr<FOstraNote> Note);
	void OpenNotePreview(TSharedPtr<FOstraNote> Note);
	void OpenModelPreview(TSharedPtr<FOstraNote> Note);
	void OpenImagePreview(TSharedPtr<FOstraNote> Note);
	void OpenPanoramaPreview(TSharedPtr<FOstraNote> Note);
	/** The tile cache folder of a panorama: "pano_tiles" and its tile hash in the preview folder; empty when the
	 * hash is not a plain name. */
	static FString GetPanoramaTileFolder(const FOstraNotePanorama& Panorama);
	void FinishPanoramaPreview(TSharedPtr<FOstraNote> Note, const FOstraNotePanorama& Panorama, bool bTilesAvailable,
	                           const FString& TileFolder);
	void LaunchPreview(const FString& NoteId, const FString& Mode, const FString& Extension, const TArray<uint8>& Bytes,
	                   const TSharedRef<FJsonObject>& Data, const TArray<FString>& ExtraArgs);
	void FinishPreview(const FString& NoteId, const FString& Message);

	TArray<FCameraGroup> CameraGroups;
	TArray<FModelNoteGroup> ModelGroups;
	TSet<FString> ExpandedCameraGroups;
	TSet<FString> ExpandedModelGroups;
	bool bCameraSectionExpanded = true;
	bool bModelSectionExpanded = true;
	FString ActiveNoteId;
	TSharedPtr<FOstraNote> ActiveNote;
	bool bOverlayOpen = false;
	bool bShowResolved = false;
	bool bAssignedToMe = false;
	FString SearchText;
	TSharedPtr<SVerticalBox> CameraListBox;
	TSharedPtr<SBox> OverlayHost;
	TSharedPtr<SScrollBox> RepliesScrollBox;
	TSharedPtr<SEditableTextBox> ReplyTextBox;
	TSharedPtr<STextBlock> ErrorText;
	TSet<FString> PreviewsInFlight;
	FCurveSequence OverlayAnimation;

	/** Ids of the notes whose reply is being posted: their Reply button waits for the answer. */
	TSet<FString> RepliesInFlight;
	/** The three subscriptions to the subsystem's events, removed with the tab. */
	FDelegateHandle AuthHandle;
	FDelegateHandle AssetsHandle;
	FDelegateHandle NotesHandle;
};
