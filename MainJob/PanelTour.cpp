#include "PanelTour.h"

#include "Core/OstraEditorSubsystem.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "MainJobDriver.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SComboBox.h"

namespace
{
	const FVector2D PanelSize(900, 760);
	const TCHAR* DemoWorkspaceId = TEXT("org-demo");
	const TCHAR* DemoWorkspaceName = TEXT("Ostra Demo Studio");
	const TCHAR* DemoProjectName = TEXT("Harbour Pavilion");

	/** Whether a card on the page still shows the placeholder instead of its picture. */
	bool ShowsPlaceholder(FHostSlate& Slate)
	{
		return Slate.GetAllTexts().Contains(TEXT("THUMBNAIL"));
	}
} // namespace

bool RunPanelTour(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir)
{
	using Driver = FMainJobDriver;
	const TSharedPtr<SDockTab> Tab = Driver::OpenTab(TEXT("Ostra"));
	if (!Tab.IsValid())
	{
		return Driver::Fail(TEXT("the main tab did not open"));
	}
	FHostSlate Slate(Tab->GetContent(), PanelSize);
	Slate.Tick();

	if (Slate.FindWidgetByType(TEXT("SOstraLoginPanel")).IsValid() && !Subsystem.IsAuthenticated())
	{
		if (!Driver::Save(Slate, ScreenshotDir, TEXT("SignIn.png")))
		{
			return false;
		}
		if (!Slate.ClickText(TEXT("Sign In with Browser")))
		{
			return Driver::Fail(TEXT("the sign-in button is not shown"));
		}
	}
	if (!Driver::TickUntil(
	        Slate, [&]
	        { return Subsystem.IsAuthenticated() && Slate.FindWidgetByType(TEXT("SOstraDashboardPanel")).IsValid(); }))
	{
		return Driver::Fail(TEXT("the dashboard did not appear after signing in"));
	}

	// The project list shown is the one fetched for the workspace now active: a list still on its way for a
	// workspace active before is dropped when it arrives, so waiting for any list at all would race with it.
	const auto ListedFor = [&](const FString& WorkspaceId)
	{ return !WorkspaceId.IsEmpty() && Subsystem.ProjectsOrganisationId == WorkspaceId; };
	if (!Driver::TickUntil(
	        Slate, [&] { return ListedFor(Subsystem.ActiveOrganisation.Id); }, 60.0))
	{
		return Driver::Fail(TEXT("the active workspace's projects did not arrive"));
	}
	// Switch to the demo workspace as a user does, unless it is the active one already.
	if (Subsystem.ActiveOrganisation.Id != DemoWorkspaceId)
	{
		const TSharedPtr<SComboBox<TSharedPtr<FOstraOrganisation>>> Workspaces =
		    Slate.FindWidget<SComboBox<TSharedPtr<FOstraOrganisation>>>();
		if (!Workspaces.IsValid() || !Slate.PickComboOptionWithText(Workspaces.ToSharedRef(), DemoWorkspaceName))
		{
			return Driver::Fail(TEXT("the demo workspace is not offered"));
		}
	}
	if (!Driver::TickUntil(
	        Slate, [&] { return Subsystem.ActiveOrganisation.Id == DemoWorkspaceId && ListedFor(DemoWorkspaceId); },
	        60.0))
	{
		return Driver::Fail(TEXT("the demo workspace's projects did not arrive"));
	}
	// Pick the demo project as a user does, unless an earlier run left it chosen.
	if (Subsystem.ActiveProject.Name != DemoProjectName)
	{
		const TSharedPtr<SComboBox<TSharedPtr<FOstraProject>>> Projects =
		    Slate.FindWidget<SComboBox<TSharedPtr<FOstraProject>>>();
		if (!Projects.IsValid() || !Slate.PickComboOptionWithText(Projects.ToSharedRef(), DemoProjectName))
		{
			return Driver::Fail(TEXT("the demo project is not offered"));
		}
	}
	if (!Driver::TickUntil(Slate, [&] { return !Subsystem.Assets.IsEmpty(); }))
	{
		return Driver::Fail(TEXT("the project's assets did not arrive"));
	}
	// Thumbnails arrive on their own; an asset without one keeps its placeholder, so this wait is bounded.
	Driver::TickUntil(
	    Slate, [&] { return !ShowsPlaceholder(Slate); }, 10.0);
	if (!Driver::Save(Slate, ScreenshotDir, TEXT("Dashboard.png")))
	{
		return false;
	}
	const TSharedPtr<SWidget> ProjectTab = Slate.FindWidgetByType(TEXT("SOstraProjectTab"));
	if (!ProjectTab.IsValid())
	{
		return Driver::Fail(TEXT("the Project tab is not shown"));
	}
	FHostSlate ProjectOnly(ProjectTab.ToSharedRef(), FVector2D(PanelSize.X, 620));
	ProjectOnly.Tick();
	const bool bSaved = Driver::Save(ProjectOnly, ScreenshotDir, TEXT("ProjectTab.png"));
	FHostTabs::CloseAllTabs();
	return bSaved;
}
