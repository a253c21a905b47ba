/*
 * Keeps the menu system's process-wide state in one function-local FToolMenusState. It holds the
 * UToolMenus object made at module start-up, whether StartMenus has run, the start-up callbacks
 * queued until then, and the owner stack that FToolMenuOwnerScoped fills. StartMenus runs the
 * queued callbacks; once started, a new callback runs at once. Reset and module shutdown clear
 * this state so the cycle can begin again.
 */
#include "ToolMenus.h"

#include "Host/HostReflection.h"
#include "Host/HostToolMenus.h"
#include "Modules/ModuleManager.h"

namespace
{
	struct FStartupCallback
	{
		FSimpleMulticastDelegate::FDelegate Delegate;
		FDelegateHandle Handle;
	};

	// Process-wide, like the module: callbacks may be registered before the menus object exists.
	struct FToolMenusState
	{
		UToolMenus* Instance = nullptr;
		bool bStarted = false;
		TArray<FStartupCallback> PendingCallbacks;
		TArray<FToolMenuOwner> OwnerStack;
	};

	FToolMenusState& State()
	{
		static FToolMenusState Instance;
		return Instance;
	}

	class FToolMenusModule final : public IModuleInterface
	{
	public:
		void StartupModule() override
		{
			UToolMenus* Menus = NewObject<UToolMenus>(nullptr, TEXT("ToolMenus"));
			// Rooting keeps the object from garbage collection while the module is loaded;
			// shutdown unroots it and marks it as garbage.
			Menus->AddToRoot();
			State().Instance = Menus;
		}
		void ShutdownModule() override
		{
			if (UToolMenus* Menus = State().Instance)
			{
				Menus->RemoveFromRoot();
				Menus->MarkAsGarbage();
			}
			State().Instance = nullptr;
			// With bStarted cleared, a reloaded module needs StartMenus again before callbacks run
			// at once.
			State().bStarted = false;
		}
	};

	void RegisterToolMenusClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UToolMenus>(TEXT("ToolMenus"));
		Package.Class<UToolMenu>(TEXT("ToolMenu"));
	}

	// Built during static initialization; it hands the package path and the class-registering
	// function to FHostTypeRegistration.
	FHostTypeRegistration GRegisterToolMenusClasses(TEXT("/Script/ToolMenus"), &RegisterToolMenusClasses);
} // namespace

IMPLEMENT_MODULE(FToolMenusModule, ToolMenus)

FToolMenuOwnerScoped::FToolMenuOwnerScoped(const FToolMenuOwner& InOwner) : Owner(InOwner)
{
	State().OwnerStack.Add(InOwner);
}

FToolMenuOwnerScoped::~FToolMenuOwnerScoped()
{
	// Pops the last owner pushed, so scopes must end in reverse order; the innermost scope is the
	// one CurrentOwner returns.
	State().OwnerStack.Pop();
}

UToolMenus::UToolMenus() = default;
UToolMenus::~UToolMenus() = default;

UToolMenus* UToolMenus::Get()
{
	return State().Instance;
}

bool UToolMenus::IsToolMenuUIEnabled()
{
	return State().bStarted && State().Instance != nullptr;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	if (IsToolMenuUIEnabled())
	{
		InDelegate.ExecuteIfBound();
		// A callback that ran at once gets an empty handle, which matches no queued callback on
		// unregister.
		return FDelegateHandle();
	}
	FStartupCallback Callback{InDelegate, FDelegateHandle(FDelegateHandle::GenerateNewHandle)};
	State().PendingCallbacks.Add(Callback);
	return Callback.Handle;
}

void UToolMenus::UnRegisterStartupCallback(const void* UserPointer)
{
	State().PendingCallbacks.RemoveAll([UserPointer](const FStartupCallback& Callback)
	                                   { return Callback.Delegate.IsBoundToObject(UserPointer); });
}

void UToolMenus::UnRegisterStartupCallback(FDelegateHandle InHandle)
{
	State().PendingCallbacks.RemoveAll([InHandle](const FStartupCallback& Callback)
	                                   { return Callback.Handle == InHandle; });
}

UToolMenu* UToolMenus::ExtendMenu(const FName Name)
{
	if (UToolMenu* Existing = FindMenu(Name))
	{
		return Existing;
	}
	// New menus take this object as outer; names stay unique because an existing menu is returned
	// first.
	UToolMenu* Menu = NewObject<UToolMenu>(this);
	Menu->MenuName = Name;
	Menus.Add(Menu);
	return Menu;
}

UToolMenu* UToolMenus::FindMenu(const FName Name)
{
	for (UToolMenu* Menu : Menus)
	{
		if (Menu->MenuName == Name)
		{
			return Menu;
		}
	}
	return nullptr;
}

void UToolMenus::UnregisterOwner(FToolMenuOwner InOwner)
{
	for (UToolMenu* Menu : Menus)
	{
		Menu->RemoveOwner(InOwner);
	}
}

TArray<FName> UToolMenus::GetMenuNames() const
{
	TArray<FName> Names;
	for (const UToolMenu* Menu : Menus)
	{
		Names.Add(Menu->MenuName);
	}
	return Names;
}

FToolMenuOwner UToolMenus::CurrentOwner()
{
	return State().OwnerStack.Num() > 0 ? State().OwnerStack.Last() : FToolMenuOwner();
}

void FHostToolMenus::StartMenus()
{
	FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
	// Set before the queue drains, so while the loop runs, a callback registered by another
	// callback finds the menus enabled and runs at once.
	State().bStarted = true;
	// A callback may register another; each runs once, in the order registered.
	while (State().PendingCallbacks.Num() > 0)
	{
		// Copied and removed before it runs, so a callback that changes the queue cannot disturb
		// the one taken.
		const FStartupCallback Callback = State().PendingCallbacks[0];
		State().PendingCallbacks.RemoveAt(0);
		Callback.Delegate.ExecuteIfBound();
	}
}

void FHostToolMenus::Reset()
{
	FModuleManager::Get().UnloadModule(TEXT("ToolMenus"));
	State().PendingCallbacks.Reset();
	State().OwnerStack.Reset();
	State().bStarted = false;
}

int32 FHostToolMenus::GetNumPendingStartupCallbacks()
{
	return State().PendingCallbacks.Num();
}

TArray<FHostToolMenuEntryRef> FHostToolMenus::GetEntriesOwnedBy(const FToolMenuOwner& Owner)
{
	TArray<FHostToolMenuEntryRef> Found;
	UToolMenus* Menus = UToolMenus::Get();
	if (!Menus)
	{
		return Found;
	}
	for (const FName& MenuName : Menus->GetMenuNames())
	{
		for (const FToolMenuSection* Section : Menus->FindMenu(MenuName)->GetSections())
		{
			for (const FToolMenuEntry& Entry : Section->Blocks)
			{
				if (Entry.Owner == Owner)
				{
					// Entry points into the section's Blocks and stays valid only while that
					// section is unchanged.
					Found.Add(FHostToolMenuEntryRef{MenuName, Section->Name, &Entry});
				}
			}
		}
	}
	return Found;
}

const FToolMenuEntry* FHostToolMenus::FindEntry(const FName MenuName, const FName EntryName)
{
	UToolMenu* Menu = UToolMenus::Get() ? UToolMenus::Get()->FindMenu(MenuName) : nullptr;
	if (!Menu)
	{
		return nullptr;
	}
	for (const FToolMenuSection* Section : Menu->GetSections())
	{
		if (const FToolMenuEntry* Entry = Section->FindEntry(EntryName))
		{
			return Entry;
		}
	}
	return nullptr;
}

bool FHostToolMenus::ChooseEntry(const FName MenuName, const FName EntryName)
{
	const FToolMenuEntry* Entry = FindEntry(MenuName, EntryName);
	// The result is that of the action's Execute; a missing entry gives false without calling
	// anything.
	return Entry && Entry->Action.Execute();
}
