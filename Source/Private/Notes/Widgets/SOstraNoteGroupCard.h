// One card of the Notes tab's list.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"
#include "Widgets/SCompoundWidget.h"

class FOstraNotesFlow;

/** A group's card: its name, open count and last update over the rows of its notes, which show when it is open. */
class SOstraNoteGroupCard : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNoteGroupCard) : _Expanded(false) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraNotesFlow>, Flow)
	SLATE_ARGUMENT(FString, Key)
	SLATE_ARGUMENT(FString, DisplayName)
	SLATE_ARGUMENT(TArray<TSharedPtr<FOstraNote>>, Notes)
	/** Whether the notes show: the card is open, or a search is on. */
	SLATE_ARGUMENT(bool, Expanded)
	/** The card's header was clicked. */
	SLATE_EVENT(FSimpleDelegate, OnToggled)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** How many of the notes are not resolved. */
	static int32 CountOpen(const TArray<TSharedPtr<FOstraNote>>& Notes);
	/** "Mar 5, 2025" for an ISO 8601 time (in UTC); otherwise the text's first 10 characters. */
	static FString FormatDate(const FString& Date);
};
