// The dashboard's Notes tab.

#pragma once

#include "CoreMinimal.h"
#include "Animation/CurveSequence.h"
#include "Widgets/SCompoundWidget.h"

class FOstraNotesFlow;
enum class EOstraNoteConversationChange : uint8;

/**
 * Lists the review notes of the active asset (with those of its embedded models and the project's
 * photos) grouped by camera and by model, filters and searches them, opens a note's conversation over
 * the list, frames its marker in the level viewport and previews it in the viewer. The tab lays out its
 * parts and slides the conversation in and out; the work is its flow's.
 */
class SOstraNotesTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNotesTab) {}
	SLATE_END_ARGS()

	/** Builds the tab and starts its flow, which shows the notes the subsystem already holds. */
	void Construct(const FArguments& InArgs);

	FOstraNotesFlow& GetFlow() const { return *Flow; }

private:
	void HandleConversationChanged(EOstraNoteConversationChange Change);
	EVisibility GetOverlayLayerVisibility() const;
	TOptional<FSlateRenderTransform> GetOverlayLayerTransform() const;

	TSharedPtr<FOstraNotesFlow> Flow;
	FCurveSequence OverlayAnimation;
};
