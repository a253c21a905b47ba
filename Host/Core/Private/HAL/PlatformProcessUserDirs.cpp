// The user's settings folder of FPlatformProcess, and its Host seam.

#include "HAL/PlatformProcess.h"
#include "Host/HostUserSettingsDir.h"

#include "Containers/StringConv.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace
{
	std::mutex GUserSettingsMutex;
	FString GUserSettingsDir;
	bool bUserSettingsKnown = false;

	FString WithTrailingSlash(FString Dir)
	{
		if (!Dir.EndsWith(TEXT("/")))
		{
			Dir += TEXT("/");
		}
		return Dir;
	}

	FString HomeDir()
	{
		const char* Home = std::getenv("HOME");
		if (Home && Home[0] == '/')
		{
			return FString(UTF8_TO_TCHAR(Home));
		}
		// No usable $HOME (a service account, a scrubbed environment): the password database knows.
		if (const passwd* Entry = getpwuid(getuid()); Entry && Entry->pw_dir)
		{
			return FString(UTF8_TO_TCHAR(Entry->pw_dir));
		}
		return TEXT("/tmp");
	}

	FString SettingsDirFromEnvironment()
	{
		// The base directory rules of freedesktop.org: a relative $XDG_CONFIG_HOME is invalid and ignored.
		const char* ConfigHome = std::getenv("XDG_CONFIG_HOME");
		if (ConfigHome && ConfigHome[0] == '/')
		{
			return WithTrailingSlash(FString(UTF8_TO_TCHAR(ConfigHome)));
		}
		return WithTrailingSlash(HomeDir()) + TEXT(".config/");
	}
} // namespace

const TCHAR* FPlatformProcess::UserSettingsDir()
{
	std::lock_guard<std::mutex> Lock(GUserSettingsMutex);
	if (!bUserSettingsKnown)
	{
		GUserSettingsDir = SettingsDirFromEnvironment();
		bUserSettingsKnown = true;
	}
	return *GUserSettingsDir;
}

void FHostUserSettingsDir::SetOverride(const FString& Dir)
{
	std::lock_guard<std::mutex> Lock(GUserSettingsMutex);
	if (Dir.IsEmpty())
	{
		bUserSettingsKnown = false;
		GUserSettingsDir.Empty();
		return;
	}
	GUserSettingsDir = WithTrailingSlash(Dir);
	bUserSettingsKnown = true;
}
