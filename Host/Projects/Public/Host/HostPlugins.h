#pragma once

// Host control of the plug-in manager: which plug-in folders are mounted.

#include "CoreMinimal.h"

/** Mounts and unmounts plug-in folders. */
struct PROJECTS_API FHostPlugins
{
	/**
	 * Mounts the plug-in whose descriptor (<Name>.uplugin) lies directly in Folder; a plug-in of the
	 * same name is replaced. Fails, mounting nothing, when there is no descriptor or it cannot be read.
	 */
	static bool Mount(const FString& Folder, FString* OutError = nullptr);
	/** Unmounts the plug-in of that name; false when it was not mounted. */
	static bool Unmount(const FString& Name);
	/** Unmounts every plug-in. */
	static void UnmountAll();
};
