// The dashboard's Video tab: the level's sequences with their camera cuts, and the selected
// sequence's render settings.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Layout/Margin.h"
#include "Widgets/SCompoundWidget.h"

class FDeferredCleanupSlateBrush;
class FOstraAssetThumbnailCache;
class FOstraVideoFlow;
class SBox;
class SOstraVideoSequenceList;
struct FSlateBrush;

/** Renders the level's camera cuts and publishes them as video versions, through its video flow. */
class SOstraVideoTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoTab) {}
	SLATE_END_ARGS()

	~SOstraVideoTab() override;

	/** Builds the tab: its flow, the frame, both panes, and the first discovery. */
	void Construct(const FArguments& InArgs);

	/** The workflow the tab shows: sequences, settings, the run and its uploads. */
	FOstraVideoFlow& GetFlow() const { return *Flow; }

private:
	/** Lets Host's tests and demo pick render settings smaller than the pane offers, to keep their renders short. */
	friend struct FOstraVideoTabTestAccess;

	/** Lists the sequences again and rebuilds their cards. */
	void RefreshSequenceList();
	/** Rebuilds the right pane for the selection and fetches the service's stills of its cuts. */
	void RefreshRightPane();
	FReply OnRescanClicked();
	FReply OnAddSequenceClicked();
	FReply OnSequenceRowClicked(int32 Index);
	float GetLeftPaneWidth() const;
	FMargin GetSequenceRowPadding() const;

	/** Shows a still the flow rendered of a cut in the preview. */
	void ShowThumbnail(int32 CutIndex, const FString& PngPath);
	/** The still of the selected sequence's first ticked cut (else its first cut): rendered now, else the service's. */
	const FSlateBrush* GetPreviewThumbnailBrush() const;
	/** Asks the thumbnail cache for the service's thumbnails of the selected sequence's cut assets. */
	void EnsureThumbnailsFetchedForSelectedSequence();

	TSharedPtr<FOstraVideoFlow> Flow;
	TSharedPtr<SOstraVideoSequenceList> SequenceList;
	TSharedPtr<SBox> RightPaneContainer;
	TMap<int32, TSharedPtr<FDeferredCleanupSlateBrush>> CutThumbnailBrushes;
	TSharedPtr<FOstraAssetThumbnailCache> ThumbnailCache;
};
