// The Capture tab's footer: the version the next export makes, and the render button.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;

/** "VERSION n → n+1" and the button that renders the selection, or cancels the running render. */
class SOstraCaptureFooter : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureFooter) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedPtr<FOstraCaptureFlow> Flow;
};
