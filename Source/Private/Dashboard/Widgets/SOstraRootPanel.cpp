#include "Dashboard/Widgets/SOstraRootPanel.h"

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Dashboard/Widgets/SOstraLoginPanel.h"
#include "Widgets/Layout/SWidgetSwitcher.h"

namespace
{
	constexpr int32 LoginFaceIndex = 0;
	constexpr int32 DashboardFaceIndex = 1;

	// Read afresh every time: the panel never keeps a copy of the session.
	int32 FaceForSession()
	{
		const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		return Subsystem && Subsystem->IsAuthenticated() ? DashboardFaceIndex : LoginFaceIndex;
	}
} // namespace

SOstraRootPanel::~SOstraRootPanel()
{
	// The sign-in binding is weak and dies with the panel; only the switcher is released here.
	WidgetSwitcher.Reset();
}

// clang-format off
void SOstraRootPanel::Construct(const FArguments& InArgs)
{
	// Both faces are built now, whatever the session, so that the dashboard's tabs exist (and the
	// Project tab starts fetching) for as long as the main tab is open.
	TSharedRef<SWidgetSwitcher> Switcher = SNew(SWidgetSwitcher)
	    + SWidgetSwitcher::Slot()[SNew(SOstraLoginPanel)]
	    + SWidgetSwitcher::Slot()[SNew(SOstraDashboardPanel)];
	WidgetSwitcher = Switcher;
	ChildSlot[Switcher];

	WidgetSwitcher->SetActiveWidgetIndex(FaceForSession());

	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		Subsystem->OnAuthStateChanged.AddSP(this, &SOstraRootPanel::OnAuthStateChanged);
	}
}
// clang-format on

void SOstraRootPanel::OnAuthStateChanged()
{
	if (!WidgetSwitcher.IsValid())
	{
		return;
	}
	WidgetSwitcher->SetActiveWidgetIndex(FaceForSession());
}
