#include "Video/Widgets/SOstraVideoTab.h"

#include "Widgets/SNullWidget.h"

void SOstraVideoTab::Construct(const FArguments& InArgs)
{
	// The tab's content is not built yet.
	ChildSlot[SNullWidget::NullWidget];
}
