// The dashboard's Capture tab: capture markers, the render queue, render and publish, recovery.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;
class SOstraCaptureCreateTiles;

/**
 * Places capture markers, renders them and publishes the renders as versions of the active asset.
 * The work is the flow's; the tab lays out its sections, each a widget of its own that observes it.
 */
class SOstraCaptureTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureTab) {}
	SLATE_END_ARGS()

	SOstraCaptureTab();
	~SOstraCaptureTab() override;

	/** Builds the tab. */
	void Construct(const FArguments& InArgs);

	/** The workflow the tab shows. */
	FOstraCaptureFlow& GetFlow() const { return *Flow; }
	/** The columns the CREATE tiles are laid out in now. */
	int32 GetCreateTileColumns() const;

private:
	TSharedRef<FOstraCaptureFlow> Flow;
	TSharedPtr<SOstraCaptureCreateTiles> CreateTiles;
};
