/*
 * Keeps a process-wide registry of plug-ins mounted from folders and exposes it through
 * IPluginManager::Get. FHostPlugins::Mount finds the single .uplugin file in a folder and loads
 * its descriptor. It then hands an FHostPlugin to the manager, which stores it by name and
 * registers a content mount point when the descriptor allows content. Unmount and UnmountAll undo
 * that registration and drop the entries. Every public manager operation holds one mutex, and the
 * private UnmountContent relies on its caller already holding it.
 */
#include "Interfaces/IPluginManager.h"

#include "HAL/FileManager.h"
#include "Host/HostPlugins.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"

#include <mutex>

namespace
{
	/** A plug-in mounted from a folder. */
	class FHostPlugin : public IPlugin
	{
	public:
		FHostPlugin(const FString& InName, const FString& InBaseDir, const FString& InDescriptorFile,
		            const FPluginDescriptor& InDescriptor)
		    : Name(InName), BaseDir(InBaseDir), DescriptorFile(InDescriptorFile), Descriptor(InDescriptor)
		{
		}

		const FString& GetName() const override { return Name; }
		const FString& GetFriendlyName() const override { return Descriptor.FriendlyName; }
		const FString& GetDescriptorFileName() const override { return DescriptorFile; }
		// BaseDir is the normalized full path that FHostPlugins::Mount computes.
		FString GetBaseDir() const override { return BaseDir; }
		FString GetContentDir() const override { return BaseDir + TEXT("/Content"); }
		// Example: a plug-in named Foo gives "/Foo/".
		FString GetMountedAssetPath() const override { return FString(TEXT("/")) + Name + TEXT("/"); }
		// Every mounted plug-in counts as enabled; there is no disabled state.
		bool IsEnabled() const override { return true; }
		bool CanContainContent() const override { return Descriptor.bCanContainContent; }
		EPluginLoadedFrom GetLoadedFrom() const override { return EPluginLoadedFrom::Project; }
		const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

	private:
		FString Name;
		FString BaseDir;
		FString DescriptorFile;
		FPluginDescriptor Descriptor;
	};

	/** The mounted plug-ins, keyed by name (ignoring case), in mount order. */
	class FHostPluginManager : public IPluginManager
	{
	public:
		TSharedPtr<IPlugin> FindPlugin(const FString& Name) override
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			const TSharedRef<FHostPlugin>* Found = Plugins.Find(Name);
			// FString keys in a TMap compare ignoring case by default, so "foo" finds a plug-in
			// mounted as "Foo".
			return Found ? TSharedPtr<IPlugin>(*Found) : TSharedPtr<IPlugin>();
		}

		TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			TArray<TSharedRef<IPlugin>> Result;
			for (const auto& Pair : Plugins)
			{
				Result.Add(Pair.Value);
			}
			return Result;
		}

		// A plug-in is only known once mounted, so the discovered and enabled lists are the same.
		TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override { return GetEnabledPlugins(); }

		// A plug-in that can hold content has its content folder mounted under "/<Name>/", as the engine does.
		void Mount(const TSharedRef<FHostPlugin>& Plugin)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// Removes any earlier plug-in of the same name and its mount point first, so a remount
			// replaces it instead of leaving its old content root registered.
			UnmountContent(Plugin->GetName());
			Plugins.Add(Plugin->GetName(), Plugin);
			if (Plugin->CanContainContent())
			{
				// Example: "/Foo/" is mapped to "<BaseDir>/Content/", with the trailing slash on
				// both sides.
				FPackageName::RegisterMountPoint(Plugin->GetMountedAssetPath(), Plugin->GetContentDir() + TEXT("/"));
			}
		}

		bool Unmount(const FString& Name)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return UnmountContent(Name);
		}

		void UnmountAll()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			TArray<FString> Names;
			// The names are copied first because UnmountContent removes entries from the map
			// during the loop.
			Plugins.GetKeys(Names);
			for (const FString& Name : Names)
			{
				UnmountContent(Name);
			}
		}

	private:
		/** Forgets the plug-in of that name and its content root; false when it was not mounted. */
		bool UnmountContent(const FString& Name)
		{
			// The caller must already hold Mutex; this method does not lock.
			const TSharedRef<FHostPlugin>* Found = Plugins.Find(Name);
			if (!Found)
			{
				return false;
			}
			if ((*Found)->CanContainContent())
			{
				FPackageName::UnRegisterMountPoint((*Found)->GetMountedAssetPath(), (*Found)->GetContentDir());
			}
			Plugins.Remove(Name);
			return true;
		}

		std::mutex Mutex;
		TMap<FString, TSharedRef<FHostPlugin>> Plugins;
	};

	FHostPluginManager& Manager()
	{
		// Allocated once and never deleted, so it stays valid during static destruction.
		static FHostPluginManager* Instance = new FHostPluginManager();
		return *Instance;
	}

	bool Fail(FString* OutError, const FString& Error)
	{
		if (OutError)
		{
			*OutError = Error;
		}
		return false;
	}
} // namespace

IPluginManager& IPluginManager::Get()
{
	return Manager();
}

bool FHostPlugins::Mount(const FString& Folder, FString* OutError)
{
	FString BaseDir = FPaths::ConvertRelativePathToFull(Folder);
	// Normalizing drops a trailing slash, so "Plugins/Foo/" and "Plugins/Foo" give the same
	// BaseDir.
	FPaths::NormalizeDirectoryName(BaseDir);
	TArray<FString> Descriptors;
	// Lists files only, not directories, directly in the folder without recursion; the names come
	// back without a path, hence the join below.
	IFileManager::Get().FindFiles(Descriptors, *(BaseDir / TEXT("*.uplugin")), true, false);
	if (Descriptors.Num() == 0)
	{
		return Fail(OutError, FString::Printf(TEXT("No plug-in descriptor in %s"), *BaseDir));
	}
	// Exactly one descriptor is required; a folder with several fails without mounting anything.
	if (Descriptors.Num() > 1)
	{
		return Fail(OutError, FString::Printf(TEXT("More than one plug-in descriptor in %s"), *BaseDir));
	}
	const FString DescriptorFile = BaseDir / Descriptors[0];
	FPluginDescriptor Descriptor;
	FText Reason;
	if (!Descriptor.Load(DescriptorFile, &Reason))
	{
		// Example message: "<BaseDir>/Foo.uplugin: The descriptor has no 'FileVersion' field".
		return Fail(OutError, FString::Printf(TEXT("%s: %s"), *DescriptorFile, *Reason.ToString()));
	}
	// The name comes from the descriptor's file name, so "Foo.uplugin" gives "Foo" whatever the
	// FriendlyName says.
	const FString Name = FPaths::GetBaseFilename(Descriptors[0]);
	Manager().Mount(MakeShared<FHostPlugin>(Name, BaseDir, DescriptorFile, Descriptor));
	return true;
}

bool FHostPlugins::Unmount(const FString& Name)
{
	return Manager().Unmount(Name);
}

void FHostPlugins::UnmountAll()
{
	Manager().UnmountAll();
}
