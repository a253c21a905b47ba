// The main job in Host: mount the plug-in, load its module library, and show what it reports.

#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "Host/HostProject.h"
#include "Host/HostPlugins.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include "OstraPluginRelease.h"
#include "OstraSettingsKeys.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
	void PrintUsage()
	{
		std::fprintf(stderr, "usage: ostra_host --plugin <staged plug-in folder> [--project <project folder>]\n");
	}

	void PrintLine(const FString& Text)
	{
		std::printf("%s\n", TCHAR_TO_UTF8(*Text));
	}

	void PrintSettings()
	{
		PrintLine(FString::Printf(TEXT("Settings [%s] in %s"), OstraSettings::Section, *GEditorPerProjectIni));
		const TCHAR* StringKeys[] = {
			OstraSettings::ActiveOrganisationId, OstraSettings::ActiveOrganisationName, OstraSettings::ActiveProjectId,
			OstraSettings::ActiveProjectName, OstraSettings::ActiveProjectOrgId, OstraSettings::ActiveAssetId,
			OstraSettings::ActiveAssetName, OstraSettings::ActiveAssetOrganisationId, OstraSettings::ActiveAssetProjectId,
			OstraSettings::ActiveAssetType, OstraSettings::ActiveAssetStatus, OstraSettings::ActiveAssetMetaUrl,
			OstraSettings::ActiveAssetThumbnailPath,
		};
		for (const TCHAR* Key : StringKeys)
		{
			FString Value;
			const bool bFound = GConfig && GConfig->GetString(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
			PrintLine(FString::Printf(TEXT("  %s = %s"), Key, bFound ? *FString::Printf(TEXT("\"%s\""), *Value) : TEXT("(not set)")));
		}
		const TCHAR* FloatKeys[] = {
			OstraSettings::NoteMarkerIconScale, OstraSettings::NoteMarkerTextScale, OstraSettings::NoteMarkerTextOffset,
			OstraSettings::NoteMarkerTextSideOffset, OstraSettings::CaptureMarkerScale, OstraSettings::CaptureMarkerThickness,
		};
		for (const TCHAR* Key : FloatKeys)
		{
			float Value = 0.0f;
			const bool bFound = GConfig && GConfig->GetFloat(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
			PrintLine(FString::Printf(TEXT("  %s = %s"), Key, bFound ? *FString::Printf(TEXT("%g"), Value) : TEXT("(not set)")));
		}
	}
}

int main(int Argc, char** Argv)
{
	FString PluginDir;
	FString ProjectDir;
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

	if (!FHostPlugins::Mount(PluginDir))
	{
		std::fprintf(stderr, "ostra_host: no OstraPlugin.uplugin in %s\n", TCHAR_TO_UTF8(*PluginDir));
		return 1;
	}
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	check(Plugin.IsValid());

	const FString LibraryPath = FPaths::Combine(Plugin->GetBaseDir(), TEXT("Binaries/Linux/libUnrealEditor-OstraPlugin.so"));
	void* Library = FPlatformProcess::GetDllHandle(*LibraryPath);
	if (!Library)
	{
		std::fprintf(stderr, "ostra_host: cannot load %s\n", TCHAR_TO_UTF8(*LibraryPath));
		return 1;
	}

	PrintLine(FString::Printf(TEXT("Plug-in     %s %s"), *Plugin->GetDescriptor().FriendlyName, *Plugin->GetDescriptor().VersionName));
	PrintLine(FString::Printf(TEXT("Base folder %s"), *Plugin->GetBaseDir()));
	PrintLine(FString::Printf(TEXT("Library     %s"), *LibraryPath));
	PrintLine(FString::Printf(TEXT("Project     %s"), *FPaths::ProjectDir()));
	PrintLine(FString::Printf(TEXT("Release     %s: %s"), FOstraPluginRelease::HeaderName, *FOstraPluginRelease::HeaderValue()));
	PrintSettings();

	FPlatformProcess::FreeDllHandle(Library);
	return 0;
}
