// The Video tab's footer: the version the render makes and the render (or Stop) button.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraVideoFlow;

/** Starts and stops the video flow's run; says which version it makes of how many clips. */
class SOstraVideoFooter : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoFooter) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraVideoFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	FText GetFooterText() const;
	FText GetRenderButtonText() const;
	FSlateColor GetRenderButtonColor() const;

	TSharedPtr<FOstraVideoFlow> Flow;
};
