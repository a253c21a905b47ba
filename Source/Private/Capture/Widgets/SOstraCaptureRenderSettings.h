// The Capture tab's RENDER SETTINGS section: the panorama resolution and tile format.

#pragma once

#include "Capture/Types/OstraRenderResolution.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;

/** The resolution and tile format the next render uses. */
class SOstraCaptureRenderSettings : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureRenderSettings) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	/** The section's header with its summary; the tab places it in the slot above the body. */
	TSharedRef<SWidget> MakeHeader();

private:
	TSharedRef<SWidget> MakeBody();

	TSharedPtr<FOstraCaptureFlow> Flow;
	TArray<TSharedPtr<EOstraRenderResolution>> ResolutionOptions;
	TArray<TSharedPtr<EOstraExportFormat>> ExportFormatOptions;
	bool bExpanded = false;
};
