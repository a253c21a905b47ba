// The Capture tab's RENDER QUEUE section: its header with the selection chip, re-scan and select-all,
// and one row per grid, spline and standalone camera.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;
class SVerticalBox;

/** The render queue, rebuilt whenever the flow rescans the level's markers. */
class SOstraCaptureQueue : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureQueue) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_END_ARGS()

	~SOstraCaptureQueue() override;

	void Construct(const FArguments& InArgs);
	/** The section's header with the selection chip, re-scan and select-all; the tab places it above the rows. */
	TSharedRef<SWidget> MakeHeader();

private:
	TSharedRef<SWidget> MakeHeaderButtons();
	/** One row per queue item of the flow. */
	void RebuildRows();

	TSharedPtr<FOstraCaptureFlow> Flow;
	TSharedPtr<SVerticalBox> RowBox;
	FDelegateHandle QueueChangedHandle;
	bool bExpanded = true;
};
