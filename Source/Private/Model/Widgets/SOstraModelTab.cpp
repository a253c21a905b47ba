#include "Model/Widgets/SOstraModelTab.h"

#include "Widgets/SNullWidget.h"

void SOstraModelTab::Construct(const FArguments& InArgs)
{
	// The tab's content is not built yet.
	ChildSlot[SNullWidget::NullWidget];
}
