// The Notes tab's header band.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraNotesFlow;

/** The tab's title with the active asset's name, the Resolved and "Assigned to me" filters and the refresh button. */
class SOstraNotesHeader : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNotesHeader) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraNotesFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	/** A chip that turns one of the flow's filters on and off. */
	TSharedRef<SWidget> MakeFilterChip(const FText& Label, bool (FOstraNotesFlow::*IsOn)() const,
	                                   void (FOstraNotesFlow::*Set)(bool), const FLinearColor& ActiveFill,
	                                   const FLinearColor& ActiveText) const;

	TSharedPtr<FOstraNotesFlow> Flow;
};
