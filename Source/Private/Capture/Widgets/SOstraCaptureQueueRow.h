// One row of the Capture tab's render queue.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;
struct FOstraRenderListItem;

/** A grid, spline or camera of the queue: its selection, name, status chip and details, preview and removal. */
class SOstraCaptureQueueRow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureQueueRow) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_ARGUMENT(TSharedPtr<FOstraRenderListItem>, Item)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	/** "Grid · 4 cameras · 4096 × 2048" for the row's actor as it is now. */
	FString MakeDetail() const;
	void OnPreviewClicked();
	void OnDeleteClicked();

	TSharedPtr<FOstraCaptureFlow> Flow;
	TSharedPtr<FOstraRenderListItem> Item;
};
