// The content of the plug-in's main tab.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** Fills the main tab; shows the sign-in panel or the dashboard. */
class SOstraRootPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraRootPanel) {}
	SLATE_END_ARGS()

	/** Builds the panel's content. */
	void Construct(const FArguments& InArgs);
};
