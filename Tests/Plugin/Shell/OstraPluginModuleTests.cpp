#include "ShellTestFixture.h"

#include "Dashboard/Widgets/SOstraRootPanel.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Host/HostConsole.h"
#include "Host/HostLogCapture.h"
#include "Host/HostSlate.h"
#include "Host/HostTabs.h"
#include "Host/HostToolMenus.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Core/OstraConstants.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"
#include "WorkspaceMenuStructureModule.h"

using namespace OstraShellTest;

namespace
{
	const FName WindowMenu(TEXT("LevelEditor.MainMenu.Window"));
	const FName AssetsToolBar(TEXT("LevelEditor.LevelEditorToolBar.AssetsToolBar"));
	const FName EntryName(TEXT("OpenOstraPanel"));
	const TCHAR* CommandName = TEXT("Ostra.CreateGraphAsset");

	/** The text with its localisation namespace and key: "OstraPlugin/TabTitle: Ostra". */
	FString Describe(const FText& Text)
	{
		return FTextInspector::GetNamespace(Text).Get(TEXT("?")) + TEXT("/") +
		       FTextInspector::GetKey(Text).Get(TEXT("?")) + TEXT(": ") + Text.ToString();
	}

	bool IsListedInToolsCategory()
	{
		for (const TSharedRef<FWorkspaceItem>& Item :
		     WorkspaceMenu::GetMenuStructure().GetToolsCategory()->GetChildItems())
		{
			if (Item->AsSpawnerEntry() && Item->AsSpawnerEntry()->GetTabType() == OstraTabIds::OstraMainTab)
			{
				return true;
			}
		}
		return false;
	}

	/** The root panel of the open main tab, or null. */
	TSharedPtr<SOstraRootPanel> OpenRootPanel()
	{
		const TSharedPtr<SDockTab> Tab = FHostTabs::FindOpenTab(OstraTabIds::OstraMainTab);
		return Tab.IsValid() ? TSharedPtr<SOstraRootPanel>(StaticCastSharedRef<SOstraRootPanel>(Tab->GetContent()))
		                     : nullptr;
	}

	int32 CountOpenMainTabs()
	{
		int32 Count = 0;
		for (const TSharedRef<SDockTab>& Tab : FHostTabs::GetOpenTabs())
		{
			Count += Tab->GetLayoutIdentifier().TabType == OstraTabIds::OstraMainTab ? 1 : 0;
		}
		return Count;
	}

	class PluginModuleTest : public ShellTest
	{
	protected:
		void SetUp() override
		{
			ShellTest::SetUp();
			LoadPluginModule();
		}
	};
} // namespace

TEST_F(PluginModuleTest, StartupRegistersBothTabsTheStyleAndTheConsoleCommand)
{
	EXPECT_TRUE(FGlobalTabmanager::Get()->HasTabSpawner(OstraTabIds::OstraMainTab));
	EXPECT_TRUE(FGlobalTabmanager::Get()->HasTabSpawner(OstraTabIds::OstraHelpTab));
	EXPECT_NE(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraPluginStyle")), nullptr);

	IConsoleObject* Command = IConsoleManager::Get().FindConsoleObject(CommandName);
	ASSERT_NE(Command, nullptr);
	ASSERT_NE(Command->AsCommand(), nullptr);
	EXPECT_STREQ(Command->GetHelp(),
	             TEXT("Creates and saves MRG_OstraPanorama.uasset to the OstraPlugin content folder. "
	                  "Run once during project setup."));

	const TArray<FHostToolMenuEntryRef> Owned = FHostToolMenus::GetEntriesOwnedBy(GetPluginModule());
	ASSERT_EQ(Owned.Num(), 2);
	EXPECT_EQ(FHostTabs::FindOpenTab(OstraTabIds::OstraMainTab), nullptr);
}

TEST_F(PluginModuleTest, TheMenuEntryAndTheToolbarButtonAreWhereAndWhatTheEditorShows)
{
	struct FCase
	{
		FName Menu;
		FName Section;
		EMultiBlockType Type;
		const TCHAR* Label;
		const TCHAR* ToolTip;
		const TCHAR* IconStyle;
	};
	const FCase Cases[] = {
	    {WindowMenu, TEXT("WindowLayout"), EMultiBlockType::MenuEntry, TEXT("OstraPlugin/MenuLabel: Ostra"),
	     TEXT("OstraPlugin/MenuTooltip: Open the Ostra plugin panel"), nullptr},
	    {AssetsToolBar, TEXT("Ostra"), EMultiBlockType::ToolBarButton, TEXT("OstraPlugin/ToolbarLabel: Ostra"),
	     TEXT("OstraPlugin/ToolbarTooltip: Open the Ostra review panel"), TEXT("Ostra.ToolbarIcon")},
	};
	for (const FCase& Case : Cases)
	{
		UToolMenu* Menu = UToolMenus::Get()->FindMenu(Case.Menu);
		ASSERT_NE(Menu, nullptr) << *Case.Menu.ToString();
		const FToolMenuSection* Section = Menu->FindSection(Case.Section);
		ASSERT_NE(Section, nullptr) << *Case.Section.ToString();
		const FToolMenuEntry* Entry = Section->FindEntry(EntryName);
		ASSERT_NE(Entry, nullptr) << *Case.Menu.ToString();
		EXPECT_EQ(Entry->Type, Case.Type);
		EXPECT_EQ(Entry->UserInterfaceActionType, EUserInterfaceActionType::Button);
		EXPECT_EQ(Describe(Entry->Label.Get()), Case.Label);
		EXPECT_EQ(Describe(Entry->ToolTip.Get()), Case.ToolTip);
		EXPECT_TRUE(Entry->Owner == FToolMenuOwner(GetPluginModule()));
		const FSlateIcon Icon = Entry->Icon.Get(FSlateIcon());
		if (Case.IconStyle)
		{
			EXPECT_EQ(Icon.GetStyleSetName(), FName(TEXT("OstraPluginStyle")));
			EXPECT_EQ(Icon.GetStyleName(), FName(Case.IconStyle));
			EXPECT_EQ(Icon.GetSmallStyleName(), FName(TEXT("Ostra.ToolbarIcon.Small")));
			EXPECT_NE(Icon.GetIcon(), nullptr);
		}
		else
		{
			EXPECT_FALSE(Icon.IsSet());
		}
	}
}

TEST_F(PluginModuleTest, TheMenuEntryAndTheButtonOpenOneMainTabHoldingTheRootPanel)
{
	ASSERT_TRUE(FHostToolMenus::ChooseEntry(WindowMenu, EntryName));
	const TSharedPtr<SDockTab> Tab = FHostTabs::GetFrontTab();
	ASSERT_TRUE(Tab.IsValid());
	EXPECT_EQ(Tab->GetLayoutIdentifier().TabType, OstraTabIds::OstraMainTab);
	EXPECT_EQ(Tab->GetTabRole(), ETabRole::NomadTab);
	EXPECT_EQ(Describe(Tab->GetTabLabel()), TEXT("OstraPlugin/TabTitle: Ostra"));
	EXPECT_EQ(Tab->GetContent()->GetType(), FName(TEXT("SOstraRootPanel")));
	const TSharedPtr<SOstraRootPanel> Panel = OpenRootPanel();

	// With another tab in front, either control brings the same tab back instead of a second one.
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(OstraTabIds::OstraHelpTab));
	ASSERT_NE(FHostTabs::GetFrontTab(), Tab);
	ASSERT_TRUE(FHostToolMenus::ChooseEntry(AssetsToolBar, EntryName));
	EXPECT_EQ(FHostTabs::GetFrontTab(), Tab);
	ASSERT_TRUE(FHostToolMenus::ChooseEntry(WindowMenu, EntryName));
	EXPECT_EQ(FHostTabs::GetFrontTab(), Tab);
	EXPECT_EQ(CountOpenMainTabs(), 1);
	EXPECT_EQ(OpenRootPanel(), Panel);
}

TEST_F(PluginModuleTest, ClosingTheMainTabDestroysItsPanelAndReopeningBuildsANewOne)
{
	ASSERT_TRUE(FHostToolMenus::ChooseEntry(AssetsToolBar, EntryName));
	TWeakPtr<SOstraRootPanel> FirstPanel = OpenRootPanel();
	{
		// The panel lays out and paints as tab content.
		FHostSlate Surface(FHostTabs::GetFrontTab().ToSharedRef(), FVector2D(480, 640));
		EXPECT_EQ(Surface.FindWidgets<SOstraRootPanel>().Num(), 1);
	}
	ASSERT_TRUE(FirstPanel.IsValid());
	ASSERT_TRUE(FHostTabs::CloseTab(FHostTabs::GetFrontTab().ToSharedRef()));
	EXPECT_FALSE(FirstPanel.IsValid());

	ASSERT_TRUE(FHostToolMenus::ChooseEntry(WindowMenu, EntryName));
	const TSharedPtr<SOstraRootPanel> Reopened = OpenRootPanel();
	ASSERT_TRUE(Reopened.IsValid());
	EXPECT_EQ(CountOpenMainTabs(), 1);
}

TEST_F(PluginModuleTest, TheMainTabIsListedInTheToolsCategoryAndTheWindowMenuButTheHelpTabIsNot)
{
	EXPECT_TRUE(IsListedInToolsCategory());
	TArray<FName> WindowMenuTabs;
	for (const TSharedRef<FTabSpawnerEntry>& Spawner : FHostTabs::GetWindowMenuSpawners())
	{
		WindowMenuTabs.Add(Spawner->GetTabType());
	}
	EXPECT_TRUE(WindowMenuTabs.Contains(OstraTabIds::OstraMainTab));
	EXPECT_FALSE(WindowMenuTabs.Contains(OstraTabIds::OstraHelpTab));
}

TEST_F(PluginModuleTest, ShutdownRemovesEverythingButTheConsoleCommand)
{
	ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("OstraPlugin")));
	EXPECT_FALSE(FGlobalTabmanager::Get()->HasTabSpawner(OstraTabIds::OstraMainTab));
	EXPECT_FALSE(FGlobalTabmanager::Get()->HasTabSpawner(OstraTabIds::OstraHelpTab));
	EXPECT_FALSE(IsListedInToolsCategory());
	EXPECT_EQ(FHostToolMenus::FindEntry(WindowMenu, EntryName), nullptr);
	EXPECT_EQ(FHostToolMenus::FindEntry(AssetsToolBar, EntryName), nullptr);
	EXPECT_EQ(UToolMenus::Get()->FindMenu(AssetsToolBar)->FindSection(TEXT("Ostra")), nullptr);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraPluginStyle")), nullptr);
	EXPECT_NE(IConsoleManager::Get().FindConsoleObject(CommandName), nullptr);
	// Nothing opens the tab any more.
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(OstraTabIds::OstraMainTab)).IsValid());
}

TEST_F(PluginModuleTest, TheConsoleCommandSavesTheGraphPresetInThePluginContent)
{
	// The plug-in's content root points at a folder of this test's own, never at the staged plug-in.
	const FString Content =
	    FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Content")) /
	    FString();
	FPackageName::RegisterMountPoint(TEXT("/OstraPlugin/"), Content);
	FHostLogCapture Capture;
	EXPECT_TRUE(FHostConsole::Exec(CommandName));
	EXPECT_EQ(Capture.Count(TEXT("LogOstraRender"), ELogVerbosity::Warning), 0);
	EXPECT_EQ(Capture.Count(TEXT("LogOstraRender"), ELogVerbosity::Error), 0);
	EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Content, TEXT("MRG_OstraPanorama.uasset"))));
	FPackageName::UnRegisterMountPoint(TEXT("/OstraPlugin/"), Content);
	IFileManager::Get().DeleteDirectory(*Content, false, true);
}

TEST_F(ShellTest, EntriesWaitForMenusThatStartAfterTheModule)
{
	FHostToolMenus::Reset();
	LoadPluginModule();
	EXPECT_EQ(FHostToolMenus::GetNumPendingStartupCallbacks(), 2);
	FHostToolMenus::StartMenus();
	EXPECT_NE(FHostToolMenus::FindEntry(WindowMenu, EntryName), nullptr);
	EXPECT_NE(FHostToolMenus::FindEntry(AssetsToolBar, EntryName), nullptr);
}

TEST_F(ShellTest, AModuleShutDownBeforeTheMenusStartAddsNoEntries)
{
	FHostToolMenus::Reset();
	LoadPluginModule();
	FModuleManager::Get().UnloadModule(TEXT("OstraPlugin"));
	EXPECT_EQ(FHostToolMenus::GetNumPendingStartupCallbacks(), 0);
	FHostToolMenus::StartMenus();
	EXPECT_EQ(FHostToolMenus::FindEntry(WindowMenu, EntryName), nullptr);
}

TEST_F(ShellTest, ShutdownAfterTheMenusAreGoneStillRemovesTheTabs)
{
	LoadPluginModule();
	FModuleManager::Get().UnloadModule(TEXT("ToolMenus"));
	ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("OstraPlugin")));
	EXPECT_FALSE(FGlobalTabmanager::Get()->HasTabSpawner(OstraTabIds::OstraMainTab));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("OstraPluginStyle")), nullptr);
}
