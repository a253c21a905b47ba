#pragma once

// The editor's menus and toolbars. Code that extends them registers a start-up callback, which
// runs once the menus have started (at once when they already have), and adds its entries under an
// owner so that it can remove them all again at shut-down.

#include "CoreMinimal.h"
#include "ToolMenu.h"
#include "ToolMenuEntry.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"

/** Makes Owner the owner of every menu entry and section added while it exists. */
class FToolMenuOwnerScoped
{
public:
	explicit FToolMenuOwnerScoped(const FToolMenuOwner& InOwner);
	~FToolMenuOwnerScoped();
	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

	FToolMenuOwner GetOwner() const { return Owner; }

private:
	FToolMenuOwner Owner;
};

/** The registry of the editor's menus; exists while the ToolMenus module is loaded. */
class UToolMenus : public UObject
{
	HOST_DECLARE_CLASS(UToolMenus, UObject)

public:
	UToolMenus();
	~UToolMenus() override;

	/** The menus, or null when the ToolMenus module is not loaded. */
	static UToolMenus* Get();
	/** Whether the menus have started. */
	static bool IsToolMenuUIEnabled();

	/** Runs Delegate once the menus have started; at once when they already have. */
	static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	/** Forgets the start-up callbacks that have not run yet and are bound to the object. */
	static void UnRegisterStartupCallback(const void* UserPointer);
	static void UnRegisterStartupCallback(FDelegateHandle InHandle);

	/** The menu of that name, made when missing, to add sections and entries to. */
	UToolMenu* ExtendMenu(const FName Name);
	/** The menu of that name, or null. */
	UToolMenu* FindMenu(const FName Name);
	/** Removes every section and entry that the owner added, from every menu. */
	void UnregisterOwner(FToolMenuOwner InOwner);
	/** The names of the menus, in the order made. */
	TArray<FName> GetMenuNames() const;

	/** The owner of the innermost FToolMenuOwnerScoped, or none. */
	static FToolMenuOwner CurrentOwner();

private:
	TArray<UToolMenu*> Menus;
};
