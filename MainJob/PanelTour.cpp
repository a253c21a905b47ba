#include "PanelTour.h"

#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Dashboard/Widgets/SOstraLoginPanel.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "Misc/Paths.h"
#include "Core/OstraConstants.h"
#include "Core/OstraEditorSubsystem.h"
#include "Projects/Widgets/SOstraProjectTab.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SComboBox.h"

#include <cstdio>

namespace
{
	const FVector2D PanelSize(900, 760);
	const TCHAR* DemoWorkspaceId = TEXT("org-demo");
	const TCHAR* DemoWorkspaceName = TEXT("Ostra Demo Studio");
	const TCHAR* DemoProjectName = TEXT("Harbour Pavilion");

	bool Fail(const char* What)
	{
		std::fprintf(stderr, "ostra_host: %s\n", What);
		return false;
	}

	/** Pumps the editor loop, ticking the panel, until Condition holds or Seconds pass. */
	bool TickUntil(FHostSlate& Slate, TFunction<bool()> Condition, double Seconds = 30.0)
	{
		return FHostLoop::PumpUntil(
		    [&]
		    {
			    Slate.Tick();
			    return Condition();
		    },
		    Seconds);
	}

	bool Save(FHostSlate& Slate, const FString& Folder, const TCHAR* Name)
	{
		const FString Path = FPaths::Combine(Folder, FString(Name) + TEXT(".png"));
		if (!Slate.PaintToPng(Path))
		{
			return Fail("a screenshot could not be written");
		}
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Path));
		return true;
	}

	/** Whether a card on the page still shows the placeholder instead of its picture. */
	bool ShowsPlaceholder(FHostSlate& Slate)
	{
		return Slate.GetAllTexts().Contains(TEXT("THUMBNAIL"));
	}
} // namespace

bool RunPanelTour(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir)
{
	IFileManager::Get().MakeDirectory(*ScreenshotDir, true);
	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(OstraTabIds::OstraMainTab));
	if (!Tab.IsValid())
	{
		return Fail("the main tab did not open");
	}
	FHostSlate Slate(Tab->GetContent(), PanelSize);
	Slate.Tick();

	if (Slate.FindWidget<SOstraLoginPanel>().IsValid() && !Subsystem.IsAuthenticated())
	{
		if (!Save(Slate, ScreenshotDir, TEXT("SignIn")))
		{
			return false;
		}
		if (!Slate.ClickText(TEXT("Sign In with Browser")))
		{
			return Fail("the sign-in button is not shown");
		}
	}
	if (!TickUntil(Slate,
	               [&] { return Subsystem.IsAuthenticated() && Slate.FindWidget<SOstraDashboardPanel>().IsValid(); }))
	{
		return Fail("the dashboard did not appear after signing in");
	}

	// The project list shown is the one fetched for the workspace now active: a list still on its way for a
	// workspace active before is dropped when it arrives, so waiting for any list at all would race with it.
	const auto ListedFor = [&](const FString& WorkspaceId)
	{ return !WorkspaceId.IsEmpty() && Subsystem.ProjectsOrganisationId == WorkspaceId; };
	if (!TickUntil(
	        Slate, [&] { return ListedFor(Subsystem.ActiveOrganisation.Id); }, 60.0))
	{
		return Fail("the active workspace's projects did not arrive");
	}
	// Switch to the demo workspace as a user does, unless it is the active one already.
	if (Subsystem.ActiveOrganisation.Id != DemoWorkspaceId)
	{
		const TSharedPtr<SComboBox<TSharedPtr<FOstraOrganisation>>> Workspaces =
		    Slate.FindWidget<SComboBox<TSharedPtr<FOstraOrganisation>>>();
		if (!Workspaces.IsValid() || !Slate.PickComboOptionWithText(Workspaces.ToSharedRef(), DemoWorkspaceName))
		{
			return Fail("the demo workspace is not offered");
		}
	}
	if (!TickUntil(
	        Slate, [&] { return Subsystem.ActiveOrganisation.Id == DemoWorkspaceId && ListedFor(DemoWorkspaceId); },
	        60.0))
	{
		return Fail("the demo workspace's projects did not arrive");
	}
	// Pick the demo project as a user does, unless an earlier run left it chosen.
	if (Subsystem.ActiveProject.Name != DemoProjectName)
	{
		const TSharedPtr<SComboBox<TSharedPtr<FOstraProject>>> Projects =
		    Slate.FindWidget<SComboBox<TSharedPtr<FOstraProject>>>();
		if (!Projects.IsValid() || !Slate.PickComboOptionWithText(Projects.ToSharedRef(), DemoProjectName))
		{
			return Fail("the demo project is not offered");
		}
	}
	if (!TickUntil(Slate, [&] { return !Subsystem.Assets.IsEmpty(); }))
	{
		return Fail("the project's assets did not arrive");
	}
	// Thumbnails arrive on their own; an asset without one keeps its placeholder, so this wait is bounded.
	TickUntil(
	    Slate, [&] { return !ShowsPlaceholder(Slate); }, 10.0);
	if (!Save(Slate, ScreenshotDir, TEXT("Dashboard")))
	{
		return false;
	}
	const TSharedPtr<SOstraProjectTab> ProjectTab = Slate.FindWidget<SOstraProjectTab>();
	if (!ProjectTab.IsValid())
	{
		return Fail("the Project tab is not shown");
	}
	FHostSlate ProjectOnly(ProjectTab.ToSharedRef(), FVector2D(PanelSize.X, 620));
	ProjectOnly.Tick();
	const bool bSaved = Save(ProjectOnly, ScreenshotDir, TEXT("ProjectTab"));
	FHostTabs::CloseAllTabs();
	return bSaved;
}
