// The dashboard's Model tab.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** Exports the actors marked for export and publishes them as model versions. */
class SOstraModelTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraModelTab) {}
	SLATE_END_ARGS()

	/** Builds the tab. */
	void Construct(const FArguments& InArgs);
};
