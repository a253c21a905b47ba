#include "Notes/Widgets/SOstraNotesTab.h"

#include "Widgets/SNullWidget.h"

void SOstraNotesTab::Construct(const FArguments& InArgs)
{
	// The tab's content is not built yet.
	ChildSlot[SNullWidget::NullWidget];
}
