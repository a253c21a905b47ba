#pragma once

// A plug-in's descriptor: the contents of its .uplugin file.

#include "CoreMinimal.h"

/** One module of a plug-in as the descriptor lists it. */
struct PROJECTS_API FModuleDescriptor
{
	FName Name;
	/** "Runtime", "Editor", ... as written. */
	FString Type;
	/** "Default", "PostEngineInit", ... as written. */
	FString LoadingPhase;
	TArray<FString> PlatformAllowList;
};

/** Another plug-in this one refers to. */
struct PROJECTS_API FPluginReferenceDescriptor
{
	FString Name;
	bool bEnabled = false;
};

/** The descriptor of a plug-in. */
struct PROJECTS_API FPluginDescriptor
{
	int32 FileVersion = 0;
	/** Integer version, for comparisons. */
	int32 Version = 0;
	/** The version shown to people ("0.3.2"). */
	FString VersionName;
	FString FriendlyName;
	FString Description;
	FString Category;
	FString CreatedBy;
	FString CreatedByURL;
	FString DocsURL;
	FString MarketplaceURL;
	FString SupportURL;
	FString EngineVersion;
	bool bCanContainContent = false;
	bool bIsBetaVersion = false;
	bool bIsExperimentalVersion = false;
	bool bInstalled = false;
	TArray<FModuleDescriptor> Modules;
	TArray<FPluginReferenceDescriptor> Plugins;

	/** Reads a .uplugin file; fails on a missing file, text that is not a JSON object or no FileVersion. */
	bool Load(const FString& FileName, FText* OutFailReason = nullptr);
	/** Reads descriptor text (same rules as Load). */
	bool Read(const FString& Text, FText* OutFailReason = nullptr);
};
