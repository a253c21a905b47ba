#include "ShellTestFixture.h"

#include "Host/HostEditor.h"
#include "Host/HostPlugins.h"
#include "Host/HostTabs.h"
#include "Host/HostToolMenus.h"
#include "Modules/ModuleManager.h"

namespace OstraShellTest
{
	void ShellTest::SetUp()
	{
		// Nothing here talks to the service; the fixture's scripted transport keeps requests off the network.
		SubsystemTest::SetUp();
		ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
		FHostEditor::Start();
		FHostToolMenus::StartMenus();
	}

	void ShellTest::TearDown()
	{
		FModuleManager::Get().UnloadModule(TEXT("OstraPlugin"));
		FHostTabs::CloseAllTabs();
		FHostToolMenus::Reset();
		FHostEditor::Shutdown();
		FHostPlugins::UnmountAll();
		SubsystemTest::TearDown();
	}

	void ShellTest::LoadPluginModule()
	{
		FModuleManager::Get().LoadModuleChecked(TEXT("OstraPlugin"));
	}

	IModuleInterface* ShellTest::GetPluginModule()
	{
		return FModuleManager::Get().GetModule(TEXT("OstraPlugin"));
	}
} // namespace OstraShellTest
