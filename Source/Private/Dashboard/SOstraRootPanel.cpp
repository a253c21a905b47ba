#include "Dashboard/SOstraRootPanel.h"

void SOstraRootPanel::Construct(const FArguments& InArgs)
{
	// The sign-in panel and the dashboard are not built yet: the tab stays empty.
}
