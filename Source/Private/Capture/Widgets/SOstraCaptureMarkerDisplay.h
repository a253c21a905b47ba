// The Capture tab's MARKER DISPLAY section: the size and line of every marker, and the grid and spline
// being edited.

#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;

/** Marker display settings and the active grid's and spline's counts and colours. */
class SOstraCaptureMarkerDisplay : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureMarkerDisplay) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	/** The section's header with its readout; the tab places it in the slot above the body. */
	TSharedRef<SWidget> MakeHeader();

private:
	TSharedRef<SWidget> MakeBody();
	TSharedRef<SWidget> MakeGridPart();
	TSharedRef<SWidget> MakeSplinePart();
	/** A field for one of the active grid's axis counts (0 X, 1 Y, 2 Z), or the spline's cameras (-1). */
	TSharedRef<SWidget> MakeCountField(int32 Axis, int32 Max);
	TSharedRef<SWidget> MakeSubHeader(const FText& Caption) const;
	TSharedRef<SWidget> MakeColorRow(const FText& Label, TFunction<FLinearColor()> Getter,
	                                 TFunction<void(FLinearColor)> Setter) const;

	TSharedPtr<FOstraCaptureFlow> Flow;
	bool bExpanded = false;
};
