// What the Video tests that run against the local review service share: the sample level on disk and
// the Harbour project active, as the Project tab leaves them before the Video tab is used.

#pragma once

#include "Core/OstraEditorSubsystem.h"
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Host/HostSampleLevel.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace OstraVideoServiceTest
{
	/** The Harbour project's assets into the subsystem's list, as the Project tab leaves them. */
	inline TArray<FOstraAsset> FetchHarbourAssets(UOstraEditorSubsystem* Subsystem)
	{
		TArray<FOstraAsset> Assets;
		EXPECT_TRUE(FHostLoop::Await<TArray<FOstraAsset>>(
		    [Subsystem](auto Done) { Subsystem->FetchAssetsAsync(TEXT("prj-harbour"), Done); }, Assets));
		return Assets;
	}

	/** Opens the sample level and saves it, then makes the Harbour project active with its assets fetched. */
	inline void OpenHarbourOnSavedSampleLevel(UOstraEditorSubsystem* Subsystem)
	{
		FString Error;
		ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
		// Renders need a level that exists on disk; the sample opens as an untitled template.
		ASSERT_TRUE(FHostSampleLevel::SaveEditorLevel(&Error)) << TCHAR_TO_UTF8(*Error);
		FOstraProject Project;
		Project.Id = TEXT("prj-harbour");
		Project.Name = TEXT("Harbour Pavilion");
		Subsystem->SetActiveProject(Project);
		FetchHarbourAssets(Subsystem);
	}

	/** Version folders left in the staging area (the upload's own scratch folder aside). */
	inline TArray<FString> StagedFolders()
	{
		TArray<FString> Found;
		IFileManager::Get().FindFiles(
		    Found, *(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraUploads")) / TEXT("*")), false, true);
		Found.Remove(TEXT("_scratch"));
		return Found;
	}
} // namespace OstraVideoServiceTest
