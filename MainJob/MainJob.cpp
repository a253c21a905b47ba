// The main job: start Host as the editor starts, mount the plug-in, load its module library, and work its tabs
// against the local review service as a user would.

#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Host/HostProject.h"
#include "Host/HostPlugins.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include "Editor.h"
#include "Host/HostBrowser.h"
#include "Host/HostEditor.h"
#include "Host/HostHttp.h"
#include "Host/HostLoop.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostToolMenus.h"
#include "MainJobDriver.h"
#include "CaptureTabStep.h"
#include "CaptureTour.h"
#include "NotesStep.h"
#include "NotesTour.h"
#include "PanelTour.h"
#include "ModelStep.h"
#include "PanoramaStep.h"
#include "PublishStep.h"
#include "ReviewStep.h"
#include "VideoStep.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Core/OstraConstants.h"
#include "Core/OstraEditorSubsystem.h"

#include "Core/OstraPluginRelease.h"
#include "Process/ReviewServiceProcess.h"
#include "Core/OstraSettingsKeys.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	void PrintUsage()
	{
		std::fprintf(stderr, "usage: ostra_host --plugin <staged plug-in folder> [--project <project folder>]"
		                     " [--screenshots <folder>]\n");
	}

	void PrintLine(const FString& Text)
	{
		std::printf("%s\n", TCHAR_TO_UTF8(*Text));
	}

	/**
	 * The main job starts from the demo's known state, whatever an earlier run left: no workspace,
	 * project or asset chosen, so the Project tab offers the demo project again. Says what it cleared.
	 */
	void ResetSavedSelection()
	{
		const TCHAR* Keys[] = {
		    OstraSettings::ActiveOrganisationId,     OstraSettings::ActiveOrganisationName,
		    OstraSettings::ActiveProjectId,          OstraSettings::ActiveProjectName,
		    OstraSettings::ActiveProjectOrgId,       OstraSettings::ActiveAssetId,
		    OstraSettings::ActiveAssetName,          OstraSettings::ActiveAssetOrganisationId,
		    OstraSettings::ActiveAssetProjectId,     OstraSettings::ActiveAssetType,
		    OstraSettings::ActiveAssetStatus,        OstraSettings::ActiveAssetMetaUrl,
		    OstraSettings::ActiveAssetThumbnailPath,
		};
		if (!GConfig)
		{
			return;
		}
		FString Workspace;
		FString Project;
		GConfig->GetString(OstraSettings::Section, OstraSettings::ActiveOrganisationName, Workspace,
		                   GEditorPerProjectIni);
		GConfig->GetString(OstraSettings::Section, OstraSettings::ActiveProjectName, Project, GEditorPerProjectIni);
		bool bRemoved = false;
		for (const TCHAR* Key : Keys)
		{
			bRemoved |= GConfig->RemoveKey(OstraSettings::Section, Key, GEditorPerProjectIni);
		}
		if (!bRemoved)
		{
			PrintLine(TEXT("Selection   none saved by an earlier run"));
			return;
		}
		GConfig->Flush(false, GEditorPerProjectIni);
		PrintLine(FString::Printf(
		    TEXT("Selection   cleared what an earlier run left chosen (workspace \"%s\", project \"%s\")"), *Workspace,
		    *Project));
	}

	void PrintSettings()
	{
		PrintLine(FString::Printf(TEXT("Settings [%s] in %s"), OstraSettings::Section, *GEditorPerProjectIni));
		const TCHAR* StringKeys[] = {
		    OstraSettings::ActiveOrganisationId,     OstraSettings::ActiveOrganisationName,
		    OstraSettings::ActiveProjectId,          OstraSettings::ActiveProjectName,
		    OstraSettings::ActiveProjectOrgId,       OstraSettings::ActiveAssetId,
		    OstraSettings::ActiveAssetName,          OstraSettings::ActiveAssetOrganisationId,
		    OstraSettings::ActiveAssetProjectId,     OstraSettings::ActiveAssetType,
		    OstraSettings::ActiveAssetStatus,        OstraSettings::ActiveAssetMetaUrl,
		    OstraSettings::ActiveAssetThumbnailPath,
		};
		for (const TCHAR* Key : StringKeys)
		{
			FString Value;
			const bool bFound = GConfig && GConfig->GetString(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
			PrintLine(FString::Printf(TEXT("  %s = %s"), Key,
			                          bFound ? *FString::Printf(TEXT("\"%s\""), *Value) : TEXT("(not set)")));
		}
		const TCHAR* FloatKeys[] = {
		    OstraSettings::NoteMarkerIconScale,  OstraSettings::NoteMarkerTextScale,
		    OstraSettings::NoteMarkerTextOffset, OstraSettings::NoteMarkerTextSideOffset,
		    OstraSettings::CaptureMarkerScale,   OstraSettings::CaptureMarkerThickness,
		};
		for (const TCHAR* Key : FloatKeys)
		{
			float Value = 0.0f;
			const bool bFound = GConfig && GConfig->GetFloat(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
			PrintLine(FString::Printf(TEXT("  %s = %s"), Key,
			                          bFound ? *FString::Printf(TEXT("%g"), Value) : TEXT("(not set)")));
		}
	}
} // namespace

namespace
{

	/** Signs in through the local review service and prints its workspaces, projects and assets. */
	int RunSession(const FString& DataDir, const FString& ScreenshotDir)
	{
		OstraReview::FServiceProcess Service;
		if (!Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*DataDir)))
		{
			FMainJobDriver::Fail(TEXT("the local review service did not start"));
			return 1;
		}
		const FString Local = FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort());
		FHostHttp::MapOrigin(OstraService::BaseUrl, Local);
		FHostBrowser::MapOrigin(OstraService::BaseUrl, Local);
		// The browser opens the sign-in page and follows its redirect to the plug-in's listener.
		FHostBrowser::SetHook(
		    [](const FString& Url)
		    {
			    const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
			    Request->SetURL(Url);
			    Request->ProcessRequest();
		    });
		PrintLine(FString::Printf(TEXT("Review service %s"), *Local));

		FHostEditor::Start();
		FString LevelError;
		if (FHostSampleLevel::LoadIntoEditorWorld(&LevelError))
		{
			PrintLine(FString::Printf(TEXT("Level       %s"), *FHostSampleLevel::GetDefaultPath()));
		}
		else
		{
			FMainJobDriver::Fail(TEXT("the sample level did not load: ") + LevelError);
		}
		UOstraEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UOstraEditorSubsystem>();
		int Result = 1;
		FString Message;
		// Capture markers in the level and the viewport's picture of them.
		const bool bCaptured = RunCaptureTour(ScreenshotDir);
		// The user's way in: the main tab, its sign-in button, the dashboard and the Project tab.
		const bool bToured = RunPanelTour(*Subsystem, ScreenshotDir) && bCaptured;
		// A capture's way out: a panorama tiled into KTX2 tiles and shown in the viewer.
		const bool bPanorama = RunPanoramaStep(ScreenshotDir);
		if (!Subsystem->IsAuthenticated())
		{
			FHostLoop::Await<FString>([&](auto Done) { Subsystem->LoginAsync(MoveTemp(Done)); }, Message);
		}
		if (Subsystem->IsAuthenticated())
		{
			PrintLine(FString::Printf(TEXT("Signed in as %s"), *Subsystem->GetCredentials().DisplayName));
			// The capture's way back to the service: the panorama published as a version of the demo lobby, with
			// the minimap of the level around the markers placed at the start.
			const bool bPublished = RunPublishStep(*Subsystem, DataDir, ScreenshotDir);
			// Models out of the level: three props marked on the Model tab and published, one shown in the viewer.
			const bool bModels = RunModelStep(*Subsystem, DataDir, ScreenshotDir);
			// Camera cuts out of the level: the sample sequence rendered and published from the Video tab.
			const bool bVideo = RunVideoStep(*Subsystem, ScreenshotDir);
			// The Capture tab as a user works it: cameras made, rendered, published as a photo and a panorama
			// version whose scene graph links the models just published.
			const bool bCaptureTab = RunCaptureTabStep(*Subsystem, DataDir, ScreenshotDir);
			// The service's way back: a reviewer's note and sketch on that version, listed on the Notes tab, as
			// markers in the level and in the viewer over the version's own tiles.
			FMainJobReview Review;
			const bool bNotes = bCaptureTab && RunReviewStep(*Subsystem, Local, DataDir, Review) &&
			                    RunNotesTour(*Subsystem, ScreenshotDir, Review.NoteName) &&
			                    RunNotesStep(*Subsystem, Review, ScreenshotDir);
			TArray<FOstraOrganisation> Organisations;
			FHostLoop::Await<TArray<FOstraOrganisation>>(
			    [&](auto Done) { Subsystem->FetchOrganisationsAsync(MoveTemp(Done)); }, Organisations);
			for (const FOstraOrganisation& Organisation : Organisations)
			{
				PrintLine(FString::Printf(TEXT("Workspace %s (%s)"), *Organisation.Name, *Organisation.Id));
				Subsystem->SetActiveOrganisation(Organisation);
				TArray<FOstraProject> Projects;
				FHostLoop::Await<TArray<FOstraProject>>(
				    [&](auto Done) { Subsystem->FetchProjectsAsync(MoveTemp(Done)); }, Projects);
				for (const FOstraProject& Project : Projects)
				{
					PrintLine(FString::Printf(TEXT("  Project %s (%s)"), *Project.Name, *Project.Id));
					TArray<FOstraAsset> Assets;
					FHostLoop::Await<TArray<FOstraAsset>>(
					    [&](auto Done) { Subsystem->FetchAssetsAsync(Project.Id, MoveTemp(Done)); }, Assets);
					for (const FOstraAsset& Asset : Assets)
					{
						PrintLine(FString::Printf(TEXT("    Asset %s [%s], latest version %d"), *Asset.Name,
						                          *Asset.AssetType, Asset.LatestVersion));
					}
				}
			}
			Subsystem->LogoutAsync();
			PrintLine(TEXT("Signed out"));
			Result = bToured && bPanorama && bPublished && bNotes && bModels && bVideo && bCaptureTab ? 0 : 1;
		}
		else
		{
			FMainJobDriver::Fail(TEXT("sign-in failed: ") + Message);
		}
		FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 10.0);
		FHostEditor::Shutdown();
		Service.Stop();
		return Result;
	}
} // namespace

int main(int Argc, char** Argv)
{
	FString PluginDir;
	FString ProjectDir;
	FString ScreenshotDir;
	for (int Index = 1; Index < Argc; ++Index)
	{
		if (std::strcmp(Argv[Index], "--plugin") == 0 && Index + 1 < Argc)
		{
			PluginDir = UTF8_TO_TCHAR(Argv[++Index]);
		}
		else if (std::strcmp(Argv[Index], "--project") == 0 && Index + 1 < Argc)
		{
			ProjectDir = UTF8_TO_TCHAR(Argv[++Index]);
		}
		else if (std::strcmp(Argv[Index], "--screenshots") == 0 && Index + 1 < Argc)
		{
			ScreenshotDir = UTF8_TO_TCHAR(Argv[++Index]);
		}
		else
		{
			PrintUsage();
			return 1;
		}
	}
	if (PluginDir.IsEmpty())
	{
		PrintUsage();
		return 1;
	}
	PluginDir = FPaths::ConvertRelativePathToFull(PluginDir);
	if (ProjectDir.IsEmpty())
	{
		ProjectDir = FPaths::Combine(FPaths::GetPath(PluginDir), TEXT("DemoProject"));
	}
	FHostProject::SetProjectDir(FPaths::ConvertRelativePathToFull(ProjectDir));
	ScreenshotDir = FPaths::ConvertRelativePathToFull(
	    ScreenshotDir.IsEmpty() ? FPaths::Combine(FPaths::GetPath(PluginDir), TEXT("Screenshots")) : ScreenshotDir);

	if (!FHostPlugins::Mount(PluginDir))
	{
		FMainJobDriver::Fail(TEXT("no OstraPlugin.uplugin in ") + PluginDir);
		return 1;
	}
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	check(Plugin.IsValid());

	const FString LibraryPath =
	    FPaths::Combine(Plugin->GetBaseDir(), TEXT("Binaries/Linux/libUnrealEditor-OstraPlugin.so"));
	void* Library = FPlatformProcess::GetDllHandle(*LibraryPath);
	if (!Library)
	{
		FMainJobDriver::Fail(TEXT("cannot load ") + LibraryPath);
		return 1;
	}

	PrintLine(FString::Printf(TEXT("Plug-in     %s %s"), *Plugin->GetDescriptor().FriendlyName,
	                          *Plugin->GetDescriptor().VersionName));
	PrintLine(FString::Printf(TEXT("Base folder %s"), *Plugin->GetBaseDir()));
	PrintLine(FString::Printf(TEXT("Library     %s"), *LibraryPath));
	PrintLine(FString::Printf(TEXT("Project     %s"), *FPaths::ProjectDir()));
	PrintLine(FString::Printf(TEXT("Release     %s: %s"), FOstraPluginRelease::HeaderName,
	                          *FOstraPluginRelease::HeaderValue()));
	ResetSavedSelection();
	PrintSettings();

	// The editor starts the plug-in's module once its library is loaded, and its menus after that.
	FModuleManager::Get().LoadModuleChecked(TEXT("OstraPlugin"));
	FHostToolMenus::StartMenus();

	const int Result =
	    RunSession(FPaths::Combine(FPaths::GetPath(PluginDir), TEXT("ReviewServiceData")), ScreenshotDir);
	FModuleManager::Get().UnloadModulesAtShutdown();
	FPlatformProcess::FreeDllHandle(Library);
	return Result;
}
