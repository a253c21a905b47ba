// The dashboard's Notes tab.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

/** Lists the review notes of the active asset, with their conversations and previews. */
class SOstraNotesTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNotesTab) {}
	SLATE_END_ARGS()

	/** Builds the tab. */
	void Construct(const FArguments& InArgs);
};
