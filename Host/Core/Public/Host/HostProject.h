#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/**
 * Where Host's project and engine live on disk: the roots behind FPaths::ProjectDir and
 * FPaths::EngineDir. Both default to folders under the system's temporary folder, created on first use.
 */
class CORE_API FHostProject
{
public:
	/** Makes Dir the project folder (created if missing); the per-project editor ini follows it. */
	static void SetProjectDir(const FString& Dir);

	/** Makes Dir the engine folder (created if missing). */
	static void SetEngineDir(const FString& Dir);

	/** The project folder: absolute, forward slashes, ending in "/". */
	static FString GetProjectDir();

	/** The engine folder: absolute, forward slashes, ending in "/". */
	static FString GetEngineDir();
};
