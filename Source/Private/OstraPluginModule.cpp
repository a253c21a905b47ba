#include "OstraPluginModule.h"
#include "Notes/Actors/OstraNoteMarkerMaterial.h"

#include "Capture/Rendering/OstraRenderManager.h"
#include "Dashboard/Widgets/SOstraRootPanel.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/IConsoleManager.h"
#include "Modules/ModuleManager.h"
#include "Core/OstraConstants.h"
#include "Core/OstraHelp.h"
#include "Core/OstraStyle.h"
#include "ToolMenus.h"
#include "Widgets/Docking/SDockTab.h"
#include "WorkspaceMenuStructure.h"
#include "WorkspaceMenuStructureModule.h"

#define LOCTEXT_NAMESPACE "OstraPlugin"

namespace
{
	const FName OpenPanelEntryName(TEXT("OpenOstraPanel"));

	TSharedRef<SDockTab> SpawnMainTab(const FSpawnTabArgs& Args)
	{
		// A new panel each time: closing the tab destroyed the previous one with its widgets.
		return SNew(SDockTab).TabRole(ETabRole::NomadTab)[SNew(SOstraRootPanel)];
	}

	void OpenMainTab()
	{
		FGlobalTabmanager::Get()->TryInvokeTab(FTabId(OstraTabIds::OstraMainTab));
	}

	void RunCreateGraphAsset()
	{
		FOstraRenderManager::CreateGraphAsset();
	}
} // namespace

void FOstraPluginModule::StartupModule()
{
	OstraStyle::Initialize();
	RegisterMainTabSpawner();
	OstraHelp::RegisterTabSpawner();
	UToolMenus::RegisterStartupCallback(
	    FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FOstraPluginModule::RegisterWindowMenuEntry));
	UToolMenus::RegisterStartupCallback(
	    FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FOstraPluginModule::RegisterToolbarButton));
	RegisterConsoleCommands();
}

void FOstraPluginModule::ShutdownModule()
{
	UToolMenus::UnRegisterStartupCallback(this);
	// At editor exit the menus may already be gone.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")) && UToolMenus::Get())
	{
		UToolMenus::Get()->UnregisterOwner(this);
	}
	OstraHelp::UnregisterTabSpawner();
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(OstraTabIds::OstraMainTab);
	OstraStyle::Shutdown();
	OstraNoteMarkerMaterial::Release();
	// The console command stays registered until the editor exits.
}

void FOstraPluginModule::RegisterMainTabSpawner()
{
	const IWorkspaceMenuStructure& MenuStructure = WorkspaceMenu::GetMenuStructure();
	FGlobalTabmanager::Get()
	    ->RegisterNomadTabSpawner(OstraTabIds::OstraMainTab, FOnSpawnTab::CreateStatic(&SpawnMainTab))
	    .SetDisplayName(LOCTEXT("TabTitle", "Ostra"))
	    .SetTooltipText(LOCTEXT("TabTooltip", "Open the Ostra plugin panel"))
	    .SetGroup(MenuStructure.GetToolsCategory());
}

void FOstraPluginModule::RegisterWindowMenuEntry()
{
	FToolMenuOwnerScoped OwnerScoped(this);
	UToolMenu* Menu = UToolMenus::Get()->ExtendMenu(TEXT("LevelEditor.MainMenu.Window"));
	FToolMenuSection& Section = Menu->FindOrAddSection(TEXT("WindowLayout"));
	Section.AddMenuEntry(OpenPanelEntryName, LOCTEXT("MenuLabel", "Ostra"),
	                     LOCTEXT("MenuTooltip", "Open the Ostra plugin panel"), FSlateIcon(),
	                     FUIAction(FExecuteAction::CreateStatic(&OpenMainTab)), EUserInterfaceActionType::Button,
	                     NAME_None);
}

void FOstraPluginModule::RegisterToolbarButton()
{
	FToolMenuOwnerScoped OwnerScoped(this);
	UToolMenu* ToolBar = UToolMenus::Get()->ExtendMenu(TEXT("LevelEditor.LevelEditorToolBar.AssetsToolBar"));
	FToolMenuSection& Section = ToolBar->FindOrAddSection(TEXT("Ostra"));
	const FSlateIcon Icon(OstraStyle::GetStyleSetName(), TEXT("Ostra.ToolbarIcon"), TEXT("Ostra.ToolbarIcon.Small"));
	Section.AddEntry(FToolMenuEntry::InitToolBarButton(
	    OpenPanelEntryName, FUIAction(FExecuteAction::CreateStatic(&OpenMainTab)), LOCTEXT("ToolbarLabel", "Ostra"),
	    LOCTEXT("ToolbarTooltip", "Open the Ostra review panel"), Icon, EUserInterfaceActionType::Button));
}

void FOstraPluginModule::RegisterConsoleCommands()
{
	IConsoleManager::Get().RegisterConsoleCommand(
	    TEXT("Ostra.CreateGraphAsset"),
	    TEXT("Creates and saves MRG_OstraPanorama.uasset to the OstraPlugin content folder. Run once during project "
	         "setup."),
	    FConsoleCommandDelegate::CreateStatic(&RunCreateGraphAsset), ECVF_Default);
}

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FOstraPluginModule, OstraPlugin)
