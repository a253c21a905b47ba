#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	// Function-local so that libraries whose static entries run before Core's own statics still find it.
	std::vector<FModuleInitializerEntry*>& Entries()
	{
		static std::vector<FModuleInitializerEntry*> List;
		return List;
	}

	FModuleInitializerEntry* FindEntry(const TCHAR* ModuleName)
	{
		// The latest registration wins, as a reloaded library replaces the old one.
		for (auto It = Entries().rbegin(); It != Entries().rend(); ++It)
		{
			if (FCString::Stricmp((*It)->ModuleName, ModuleName) == 0)
			{
				return *It;
			}
		}
		return nullptr;
	}

	// Host's engine modules live beside this library; loading one runs its IMPLEMENT_MODULE entry.
	std::string HostLibraryPath(const FString& ModuleName)
	{
		Dl_info Info{};
		if (dladdr(reinterpret_cast<void*>(&Entries), &Info) == 0 || !Info.dli_fname)
		{
			return {};
		}
		const std::filesystem::path Folder = std::filesystem::path(Info.dli_fname).parent_path();
		return (Folder / ("libHost" + std::string(TCHAR_TO_UTF8(*ModuleName)) + ".so")).string();
	}

	bool LoadHostLibrary(const FString& ModuleName)
	{
		const std::string Path = HostLibraryPath(ModuleName);
		if (Path.empty() || !std::filesystem::exists(Path))
		{
			return false;
		}
		// Kept loaded for the life of the process: objects of the module may outlive its unloading.
		return dlopen(Path.c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr;
	}
} // namespace

FModuleInitializerEntry::FModuleInitializerEntry(const TCHAR* InModuleName, FInitializeModuleFunctionPtr InFunction,
                                                 const TCHAR* InOwnerModuleName)
    : ModuleName(InModuleName), InitializeFunction(InFunction), OwnerModuleName(InOwnerModuleName)
{
	Entries().push_back(this);
}

FModuleInitializerEntry::~FModuleInitializerEntry()
{
	std::erase(Entries(), this);
}

FInitializeModuleFunctionPtr FModuleInitializerEntry::FindModule(const TCHAR* ModuleName)
{
	const FModuleInitializerEntry* Entry = FindEntry(ModuleName);
	return Entry ? Entry->InitializeFunction : nullptr;
}

FString FModuleInitializerEntry::FindOwnerModule(const TCHAR* ModuleName)
{
	const FModuleInitializerEntry* Entry = FindEntry(ModuleName);
	return Entry ? FString(Entry->OwnerModuleName) : FString();
}

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Manager;
	return Manager;
}

int32 FModuleManager::FindLoaded(const FName InModuleName) const
{
	for (int32 Index = 0; Index < Loaded.Num(); ++Index)
	{
		if (Loaded[Index].Name == InModuleName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	const int32 Existing = FindLoaded(InModuleName);
	if (Existing != INDEX_NONE)
	{
		return Loaded[Existing].Module;
	}
	const FString Name = InModuleName.ToString();
	FInitializeModuleFunctionPtr Factory = FModuleInitializerEntry::FindModule(*Name);
	if (!Factory && LoadHostLibrary(Name))
	{
		Factory = FModuleInitializerEntry::FindModule(*Name);
	}
	if (!Factory)
	{
		UE_LOG(LogTemp, Warning, TEXT("ModuleManager: unable to load module '%s': no library provides it."), *Name);
		return nullptr;
	}
	IModuleInterface* Module = Factory();
	// Listed before it starts, so that a module loading others from StartupModule sees itself loaded.
	Loaded.Add(FLoadedModule{InModuleName, Module});
	Module->StartupModule();
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module, TEXT("Module '%s' could not be loaded"), *InModuleName.ToString());
	return *Module;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	return FindLoaded(InModuleName) != INDEX_NONE;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	const int32 Index = FindLoaded(InModuleName);
	return Index == INDEX_NONE ? nullptr : Loaded[Index].Module;
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	const int32 Index = FindLoaded(InModuleName);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	IModuleInterface* Module = Loaded[Index].Module;
	if (!bIsShutdown)
	{
		Module->PreUnloadCallback();
	}
	Module->ShutdownModule();
	// Removed after ShutdownModule, which may still ask whether the module is loaded.
	Loaded.RemoveAt(FindLoaded(InModuleName));
	delete Module;
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	for (int32 Index = Loaded.Num() - 1; Index >= 0; --Index)
	{
		if (Index < Loaded.Num() && Loaded[Index].Module->SupportsAutomaticShutdown())
		{
			UnloadModule(Loaded[Index].Name, true);
		}
	}
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	return FModuleInitializerEntry::FindModule(ModuleName) != nullptr ||
	       std::filesystem::exists(HostLibraryPath(ModuleName));
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	TArray<FName> Names;
	for (const FLoadedModule& Module : Loaded)
	{
		Names.Add(Module.Name);
	}
	return Names;
}
