// Byte files whose content is protected for the current user.

#pragma once

#include "CoreMinimal.h"

/** Writes, reads and deletes a file sealed with the platform's per-user data protection. */
class OSTRAPLUGIN_API FOstraPrivateFile
{
public:
	FOstraPrivateFile() = delete;

	/** Protects Bytes and writes them to Path, creating its folder; true when the file was written. */
	static bool WriteBytes(const FString& Path, const TArray<uint8>& Bytes);

	/** True when the file existed and could be unprotected; OutBytes is emptied first. */
	static bool ReadBytes(const FString& Path, TArray<uint8>& OutBytes);

	/** True when the file is gone, also when it never existed. */
	static bool Delete(const FString& Path);
};
