// One sequence card of the Video tab's list: its tick box, name and summary, and, while it is
// selected, its cut rows.

#pragma once

#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Layout/Margin.h"
#include "Widgets/SCompoundWidget.h"

class FOstraVideoFlow;

/** A listed sequence of the video flow, by its index in the flow's list. */
class SOstraVideoSequenceCard : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoSequenceCard) : _SequenceIndex(INDEX_NONE) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraVideoFlow>, Flow)
	SLATE_ARGUMENT(int32, SequenceIndex)
	/** The padding inside the card's frame, narrower when the pane is. */
	SLATE_ATTRIBUTE(FMargin, RowPadding)
	/** The card's name or summary was clicked. */
	SLATE_EVENT(FOnClicked, OnSelected)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedRef<SWidget> BuildCardWithoutCameras();
	TSharedRef<SWidget> BuildCutRow(int32 CutIndex);
	bool IsSelected() const;
	/** Every cut ticked (a partly ticked card shows an unticked box). */
	bool IsFullyTicked() const;

	TSharedPtr<FOstraVideoFlow> Flow;
	int32 SequenceIndex = INDEX_NONE;
	TAttribute<FMargin> RowPadding;
};
