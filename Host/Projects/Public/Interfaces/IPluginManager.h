#pragma once

// The plug-in manager: finds mounted plug-ins by name. Host mounts plug-in folders through
// Host/HostPlugins.h.

#include "CoreMinimal.h"
#include "PluginDescriptor.h"

/** Where a plug-in was found. */
enum class EPluginLoadedFrom
{
	Engine,
	Project
};

/** A mounted plug-in. */
class PROJECTS_API IPlugin : public TSharedFromThis<IPlugin>
{
public:
	virtual ~IPlugin() = default;

	/** The plug-in's name: its descriptor's file name without extension ("OstraPlugin"). */
	virtual const FString& GetName() const = 0;
	virtual const FString& GetFriendlyName() const = 0;
	/** Full path of the .uplugin file. */
	virtual const FString& GetDescriptorFileName() const = 0;
	/** Full path of the folder holding the descriptor (forward slashes, no trailing slash). */
	virtual FString GetBaseDir() const = 0;
	/** GetBaseDir()/Content. */
	virtual FString GetContentDir() const = 0;
	/** "/<Name>/", where the plug-in's content is mounted. */
	virtual FString GetMountedAssetPath() const = 0;
	virtual bool IsEnabled() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual EPluginLoadedFrom GetLoadedFrom() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

/** Finds plug-ins. */
class PROJECTS_API IPluginManager
{
public:
	virtual ~IPluginManager() = default;

	/** The plug-in manager. */
	static IPluginManager& Get();

	/** The mounted plug-in of that name (ignoring case), or null. */
	virtual TSharedPtr<IPlugin> FindPlugin(const FString& Name) = 0;
	/** Every mounted plug-in, in mount order. */
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;
};
