// The Video tab's left pane: the "SEQUENCES" bar with Rescan, the resume button, the sequence cards
// and the add-sequence box.

#pragma once

#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Layout/Margin.h"
#include "Widgets/SCompoundWidget.h"

class FOstraVideoFlow;
class SVerticalBox;

/** Lists the video flow's sequences as cards; Refresh rebuilds them after the flow's list changed. */
class SOstraVideoSequenceList : public SCompoundWidget
{
public:
	/** A card was clicked (its index in the flow's list). */
	DECLARE_DELEGATE_RetVal_OneParam(FReply, FOnSequenceClicked, int32);

	SLATE_BEGIN_ARGS(SOstraVideoSequenceList) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraVideoFlow>, Flow)
	/** The pane's width. */
	SLATE_ATTRIBUTE(float, Width)
	/** The padding inside each card's frame. */
	SLATE_ATTRIBUTE(FMargin, RowPadding)
	SLATE_EVENT(FOnClicked, OnRescan)
	SLATE_EVENT(FOnClicked, OnAddSequence)
	SLATE_EVENT(FOnSequenceClicked, OnSequenceClicked)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Rebuilds the cards from the flow's list. */
	void Refresh();

private:
	TSharedRef<SWidget> BuildHeader(const FOnClicked& OnRescan);

	TSharedPtr<FOstraVideoFlow> Flow;
	TAttribute<FMargin> RowPadding;
	FOnClicked OnAddSequence;
	FOnSequenceClicked OnSequenceClicked;
	TSharedPtr<SVerticalBox> Cards;
};
