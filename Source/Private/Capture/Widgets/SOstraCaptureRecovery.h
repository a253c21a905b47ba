// The Capture tab's RECOVERY section, shown while an interrupted export can be resumed.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;

/** Offers "Resume Upload" and "Discard" for the active asset's interrupted export. */
class SOstraCaptureRecovery : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureRecovery) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedRef<SWidget> MakeButtons();

	TSharedPtr<FOstraCaptureFlow> Flow;
	bool bExpanded = true;
};
