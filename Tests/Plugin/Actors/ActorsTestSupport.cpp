/*
 * Gives each actor test a fresh temp root holding its settings, key and project folders, and
 * records every world made by NewWorld so TearDown can mark those packages as garbage and collect
 * them before config and overrides are restored and the root is deleted.
 */
#include "ActorsTestSupport.h"

#include "HAL/FileManager.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostObjects.h"
#include "Host/HostProject.h"
#include "Host/HostProtectedData.h"
#include "Host/HostUserSettingsDir.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

namespace OstraActorsTest
{
	void ProjectTest::SetUp()
	{
		Root = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Actors"));
		IFileManager::Get().MakeDirectory(*Root, true);
		FHostUserSettingsDir::SetOverride(FPaths::Combine(Root, TEXT("Settings")));
		FHostProtectedData::SetKeyFolder(FPaths::Combine(Root, TEXT("Keys")));
		FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("Project")));
		FHostConfig::ReloadFromDisk();
	}

	void ProjectTest::TearDown()
	{
		FHostEditor::Shutdown();
		for (UWorld* World : Worlds)
		{
			World->GetOutermost()->MarkAsGarbage();
		}
		FHostObjects::CollectGarbage();
		// Re-enables config and reloads it, undoing any test that made config unavailable.
		FHostConfig::SetConfigAvailable(true);
		FHostConfig::ReloadFromDisk();
		FHostUserSettingsDir::SetOverride(FString());
		FHostProtectedData::SetKeyFolder(FString());
		IFileManager::Get().DeleteDirectory(*Root, false, true);
	}

	UWorld* ProjectTest::NewWorld()
	{
		UWorld* World = NewObject<UWorld>(CreatePackage(nullptr));
		Worlds.Add(World);
		return World;
	}
} // namespace OstraActorsTest
