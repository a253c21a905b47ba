// The dashboard's Capture tab.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** Places capture markers, renders them and publishes the renders as versions of the active asset. */
class SOstraCaptureTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureTab) {}
	SLATE_END_ARGS()

	/** Builds the tab. */
	void Construct(const FArguments& InArgs);

	/** Rescans the level's markers into the render queue. */
	void RefreshMarkerList();
	/** Fetches the active asset again so that its current version shows. */
	void RefreshActiveAssetVersion();
};
