#pragma once

// Host control of the editor's menus: starting them as the editor does at the end of its start-up,
// and reading and choosing entries as a user does.

#include "CoreMinimal.h"
#include "ToolMenus.h"

/** Where an entry is: its menu and section. */
struct FHostToolMenuEntryRef
{
	FName MenuName;
	FName SectionName;
	const FToolMenuEntry* Entry = nullptr;
};

/** Starts the menus and finds and runs their entries. */
struct FHostToolMenus
{
	/** Loads the ToolMenus module if needed and starts the menus: waiting start-up callbacks run in order. */
	static void StartMenus();
	/** Unloads the ToolMenus module (its menus go with it) and forgets waiting callbacks. */
	static void Reset();
	/** How many start-up callbacks wait for the menus to start. */
	static int32 GetNumPendingStartupCallbacks();
	/** Every entry that the owner added, menu by menu and section by section. */
	static TArray<FHostToolMenuEntryRef> GetEntriesOwnedBy(const FToolMenuOwner& Owner);
	/** The entry of that name in the menu (any section), or null. */
	static const FToolMenuEntry* FindEntry(const FName MenuName, const FName EntryName);
	/** Chooses the entry as a user does; false when there is no such entry or it cannot run. */
	static bool ChooseEntry(const FName MenuName, const FName EntryName);
};
