#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Test seam of FPlatformProcess::UserSettingsDir. */
class CORE_API FHostUserSettingsDir
{
public:
	/** Makes UserSettingsDir answer Dir (a trailing slash is added when missing); empty restores the
	 * folder from the environment, read again on the next call. */
	static void SetOverride(const FString& Dir);
};
