// The help tab: the plug-in's guide pages in the editor's embedded browser.

#pragma once

#include "CoreMinimal.h"

/** Registers, opens and fills the help tab. */
namespace OstraHelp
{
	/** Registers the help tab's spawner with the global tab manager; the tab is not listed in the tab menus. */
	void RegisterTabSpawner();
	/** Removes the help tab's spawner. */
	void UnregisterTabSpawner();
	/** Opens the help tab, or brings the open one to the front. */
	void Open();

	/** A local path as a file URL: backslashes become slashes and blanks "%20". */
	FString MakeFileUrl(const FString& Path);
} // namespace OstraHelp
