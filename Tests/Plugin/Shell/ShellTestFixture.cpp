#include "ShellTestFixture.h"

#include "HAL/FileManager.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostHttp.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Host/HostProtectedData.h"
#include "Host/HostTabs.h"
#include "Host/HostToolMenus.h"
#include "Host/HostUserSettingsDir.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

namespace OstraShellTest
{
	void ShellTest::SetUp()
	{
		Root = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Shell"));
		IFileManager::Get().MakeDirectory(*Root, true);
		FHostUserSettingsDir::SetOverride(FPaths::Combine(Root, TEXT("Settings")));
		FHostProtectedData::SetKeyFolder(FPaths::Combine(Root, TEXT("Keys")));
		FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("Project")));
		FHostConfig::ReloadFromDisk();
		// Nothing here talks to the service; a scripted transport keeps any request off the network.
		FHostHttp::Reset();
		FHostHttp::UseScriptedTransport();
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
		FHostHttp::Reset();
		FHostConfig::ReloadFromDisk();
		FHostUserSettingsDir::SetOverride(FString());
		FHostProtectedData::SetKeyFolder(FString());
		IFileManager::Get().DeleteDirectory(*Root, false, true);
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
