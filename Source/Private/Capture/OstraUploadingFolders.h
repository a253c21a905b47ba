// The render folders whose panorama upload is running, so that no render writes into them meanwhile.

#pragma once

#include "CoreMinimal.h"

/**
 * A successful panorama upload deletes its markers' render folders; a render of the same cameras
 * started while it runs would lose its files to that deletion. Renders and resumes of folders listed
 * here are refused until the upload ends. Game thread only.
 */
class FOstraUploadingFolders
{
public:
	FOstraUploadingFolders() = delete;

	/** Lists the folders for the duration of an upload. */
	static void Add(const TArray<FString>& Folders);
	/** Forgets the folders of an upload that ended. */
	static void Remove(const TArray<FString>& Folders);
	/** Whether any of the folders belongs to a running upload. */
	static bool IsAnyUploading(const TArray<FString>& Folders);
};
