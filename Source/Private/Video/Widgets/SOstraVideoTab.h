// The dashboard's Video tab.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** Renders the level's camera cuts and publishes them as video versions. */
class SOstraVideoTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoTab) {}
	SLATE_END_ARGS()

	/** Builds the tab. */
	void Construct(const FArguments& InArgs);
};
