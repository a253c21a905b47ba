#include "Capture/Widgets/SOstraCaptureTab.h"

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Widgets/SNullWidget.h"

void SOstraCaptureTab::Construct(const FArguments& InArgs)
{
	// The tab's content (marker creation, render queue, settings) is not built yet.
	ChildSlot[SNullWidget::NullWidget];
}

void SOstraCaptureTab::RefreshMarkerList()
{
	// There is no render queue to fill yet.
}

void SOstraCaptureTab::RefreshActiveAssetVersion()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Subsystem->ActiveAsset.Id.IsEmpty())
	{
		return;
	}
	// The subsystem refreshes the active asset's latest version from the reply itself.
	Subsystem->FetchAssetAsync(Subsystem->ActiveAsset.Id, [](bool, FOstraAsset) {});
}
