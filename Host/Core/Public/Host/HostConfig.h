#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Test seams of the settings cache. */
class CORE_API FHostConfig
{
public:
	/** How many times Flush was called for the file (for all files when Filename is empty). */
	static int32 GetFlushCount(const FString& Filename = FString());

	/** Sets the flush counters back to zero. */
	static void ResetFlushCount();

	/** Drops the cached copy of a file (all files when empty) without writing; the next read loads the disk. */
	static void ReloadFromDisk(const FString& Filename = FString());

	/** Points GConfig at Host's cache, or sets it to null when bAvailable is false. */
	static void SetConfigAvailable(bool bAvailable);
};
