// The content of the plug-in's main tab.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/SCompoundWidget.h"

class SWidgetSwitcher;

/** Fills the main tab: the sign-in panel while nobody is signed in, the dashboard while a session exists. */
class SOstraRootPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraRootPanel) {}
	SLATE_END_ARGS()

	virtual ~SOstraRootPanel() override;

	/** Builds both faces at once, shows the one the session calls for and follows the sign-in event. */
	void Construct(const FArguments& InArgs);

private:
	/** Shows the face that the subsystem's sign-in state calls for. */
	void OnAuthStateChanged();

	/** Slot 0 the sign-in panel, slot 1 the dashboard. */
	TSharedPtr<SWidgetSwitcher> WidgetSwitcher;
};
