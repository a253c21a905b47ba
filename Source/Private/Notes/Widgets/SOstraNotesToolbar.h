// The Notes tab's two bands under its header.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraNotesFlow;
struct FOstraNoteMarkerStyle;

/** The note markers' size fields, which restyle the markers in the level, and the search box over the notes. */
class SOstraNotesToolbar : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraNotesToolbar) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraNotesFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	/** One labelled number field of the note-marker style; it reads and writes the flow's marker style. */
	TSharedRef<SWidget> MakeMarkerSpinRow(const FText& Label, const FText& ToolTip, float Min, float Max, float Step,
	                                      TFunction<float(const FOstraNoteMarkerStyle&)> Getter,
	                                      TFunction<void(FOstraNoteMarkerStyle&, float)> Setter) const;

	TSharedPtr<FOstraNotesFlow> Flow;
};
