#pragma once

// Host control of the editor's docking: the tabs that are open, which one is in front, closing
// tabs as a user does, and what the Window menu would list.

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"

/** The global tab manager's open tabs, for tests and the launcher. */
struct SLATE_API FHostTabs
{
	/** The open tabs, the front one last. */
	static TArray<TSharedRef<SDockTab>> GetOpenTabs();
	/** The front tab, or null when none is open. */
	static TSharedPtr<SDockTab> GetFrontTab();
	/** The open tab of that type, or null. */
	static TSharedPtr<SDockTab> FindOpenTab(const FName TabType);
	/** Closes a tab as its close button does; false when it was not open. */
	static bool CloseTab(const TSharedRef<SDockTab>& Tab);
	/** Closes every open tab. */
	static void CloseAllTabs();
	/** The spawners the Window menu lists (every one not hidden), in registration order. */
	static TArray<TSharedRef<FTabSpawnerEntry>> GetWindowMenuSpawners();
};
