// The Video tab's upload card: whether the rendered clips are uploaded when the render finishes.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraVideoFlow;

/** The selected sequence's upload switch, with where its clips go (or why a PNG sequence stays local). */
class SOstraVideoUploadCard : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoUploadCard) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraVideoFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedRef<SWidget> BuildSwitch();
	/** The selected sequence's switch; on for a sequence without a record yet. */
	bool IsUploadOn() const;
	FText GetTargetText() const;

	TSharedPtr<FOstraVideoFlow> Flow;
};
