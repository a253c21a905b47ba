// The Notes tab's list of note groups.

#pragma once

#include "CoreMinimal.h"
#include "Notes/OstraNotesFlow.h"
#include "Widgets/SCompoundWidget.h"

class SVerticalBox;

/**
 * The Camera and Model sections of the flow's note groups, one card per group. Which sections and cards are
 * open is the list's own; a change of asset closes the cards.
 */
class SOstraNotesList : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNotesList) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraNotesFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	void Rebuild();
	/** Adds one section (header and card box); the card builder makes one group's card. */
	template <typename GroupType>
	void AddSection(const FText& Title, bool SOstraNotesList::*SectionFlag, const TArray<GroupType>& Groups,
	                TSharedRef<SWidget> (SOstraNotesList::*BuildCard)(const GroupType&), float TopPadding);
	TSharedRef<SWidget> BuildCameraCard(const FOstraNotesFlow::FCameraGroup& Group);
	TSharedRef<SWidget> BuildModelCard(const FOstraNotesFlow::FModelNoteGroup& Group);
	TSharedRef<SWidget> BuildGroupCard(const FString& Key, const FString& DisplayName,
	                                   const TArray<TSharedPtr<FOstraNote>>& Notes,
	                                   TSet<FString> SOstraNotesList::*Expanded);

	TSharedPtr<FOstraNotesFlow> Flow;
	TSharedPtr<SVerticalBox> Sections;
	TSet<FString> ExpandedCameraGroups;
	TSet<FString> ExpandedModelGroups;
	bool bCameraSectionExpanded = true;
	bool bModelSectionExpanded = true;
};
