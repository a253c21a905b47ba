#pragma once

// The module manager: modules are loaded by name. A module's library registers a factory for it
// when the library loads (IMPLEMENT_MODULE); loading the module creates one object from that factory
// and starts it. Host's own engine modules that nothing has linked yet are found as
// libHost<Name>.so beside Host's Core library, as the engine finds a module's library by its name.

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

/** Creates a module object; the module manager owns and deletes it. */
using FInitializeModuleFunctionPtr = IModuleInterface* (*)();

/**
 * One module of a loaded library: its name, the name of the module that owns the library, and its
 * factory. Libraries create these as static objects, so an entry exists from the moment its library
 * is loaded until it is unloaded.
 */
class CORE_API FModuleInitializerEntry
{
public:
	FModuleInitializerEntry(const TCHAR* InModuleName, FInitializeModuleFunctionPtr InFunction,
	                        const TCHAR* InOwnerModuleName);
	~FModuleInitializerEntry();
	FModuleInitializerEntry(const FModuleInitializerEntry&) = delete;
	FModuleInitializerEntry& operator=(const FModuleInitializerEntry&) = delete;

	/** The factory registered under a module name (ignoring case), or null. */
	static FInitializeModuleFunctionPtr FindModule(const TCHAR* ModuleName);
	/** The owning module name registered with a module name, or empty. */
	static FString FindOwnerModule(const TCHAR* ModuleName);

	const TCHAR* ModuleName;
	FInitializeModuleFunctionPtr InitializeFunction;
	const TCHAR* OwnerModuleName;
};

/** Loads, finds and unloads modules by name. */
class CORE_API FModuleManager
{
public:
	/** The one module manager. */
	static FModuleManager& Get();

	/** Loads and starts the module when it is not loaded yet; null when it cannot be found. */
	IModuleInterface* LoadModule(const FName InModuleName);
	/** Like LoadModule, but a module that cannot be loaded is a fatal error. */
	IModuleInterface& LoadModuleChecked(const FName InModuleName);
	/** Whether the module is loaded and started. */
	bool IsModuleLoaded(const FName InModuleName) const;
	/** The loaded module, or null. */
	IModuleInterface* GetModule(const FName InModuleName);
	/** Shuts the module down and deletes it; false when it was not loaded. */
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	/** Shuts down every loaded module that supports it, the last loaded first (at application exit). */
	void UnloadModulesAtShutdown();
	/** Whether a module of that name can be loaded (its library is loaded or can be found). */
	bool ModuleExists(const TCHAR* ModuleName) const;
	/** The names of the loaded modules, in load order. */
	TArray<FName> GetLoadedModuleNames() const;

	template <typename TModuleInterface> static TModuleInterface& LoadModuleChecked(const FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
	}
	template <typename TModuleInterface> static TModuleInterface* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(ModuleName));
	}
	template <typename TModuleInterface> static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		checkf(Module, TEXT("Module '%s' is not loaded"), *ModuleName.ToString());
		return static_cast<TModuleInterface&>(*Module);
	}
	template <typename TModuleInterface> static TModuleInterface* GetModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(ModuleName));
	}

private:
	FModuleManager() = default;

	struct FLoadedModule
	{
		FName Name;
		IModuleInterface* Module = nullptr;
	};
	int32 FindLoaded(const FName InModuleName) const;

	TArray<FLoadedModule> Loaded;
};

/** Registers ModuleImplClass as the module ModuleName of the library this is compiled into. */
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                  \
	static IModuleInterface* InitializeModule_##ModuleName()                                                           \
	{                                                                                                                  \
		return new ModuleImplClass();                                                                                  \
	}                                                                                                                  \
	static FModuleInitializerEntry GModuleInitializerEntry_##ModuleName(                                               \
	    TEXT(#ModuleName), &InitializeModule_##ModuleName, TEXT(#ModuleName));

/** A module with no code of its own beyond the defaults. */
class FDefaultModuleImpl : public IModuleInterface
{
};
