// The Video tab's right pane: the selected sequence's bar, preview and facts, its render settings, the
// upload card and the footer.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraVideoFlow;
struct FOstraSequenceInfo;
struct FOstraVideoSettings;
struct FSlateBrush;

/** The pane of the sequence selected when it was built; the tab builds a new one when the selection changes. */
class SOstraVideoSequencePane : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoSequencePane) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraVideoFlow>, Flow)
	/** The still shown in the preview; none shows the placeholder. */
	SLATE_ATTRIBUTE(const FSlateBrush*, PreviewImage)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedRef<SWidget> BuildPreview();
	TSharedRef<SWidget> BuildFacts(const FOstraSequenceInfo* Sequence, const FOstraVideoSettings& Settings);

	TSharedPtr<FOstraVideoFlow> Flow;
	TAttribute<const FSlateBrush*> PreviewImage;
};
