// The user's settings folder: the XDG config folder, and the test seam over it.

#include "HAL/PlatformProcess.h"
#include "Host/HostUserSettingsDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
	/** Sets or unsets an environment variable for one scope. */
	class FScopedEnv
	{
	public:
		// Copies the old value before changing it, because setenv may invalidate the pointer
		// getenv returned; a null Value unsets the variable.
		FScopedEnv(const char* InName, const char* Value) : Name(InName)
		{
			if (const char* Old = std::getenv(Name))
			{
				Previous = Old;
			}
			Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
		}
		// Restores the saved value, or unsets the variable if it was unset before.
		~FScopedEnv() { Previous ? ::setenv(Name, Previous->c_str(), 1) : ::unsetenv(Name); }

	private:
		// Not owned: the string must outlive the object.
		const char* Name;
		std::optional<std::string> Previous;
	};
} // namespace

TEST(HostUserSettingsDir, FollowsTheXdgConfigHome)
{
	struct FCase
	{
		const char* ConfigHome;
		const TCHAR* Expected;
	};
	// An absolute value gets exactly one trailing slash. A relative, empty or unset value falls
	// back to HOME plus "/.config/".
	const FCase Cases[] = {
	    {"/srv/conf", TEXT("/srv/conf/")},
	    {"/srv/conf/", TEXT("/srv/conf/")},
	    {"relative/conf", TEXT("/home/ostra/.config/")}, // a relative value is not valid: ignored
	    {"", TEXT("/home/ostra/.config/")},
	    {nullptr, TEXT("/home/ostra/.config/")},
	};
	FScopedEnv Home("HOME", "/home/ostra");
	for (const FCase& Case : Cases)
	{
		FScopedEnv ConfigHome("XDG_CONFIG_HOME", Case.ConfigHome);
		// Clearing the override makes the folder be read from the environment again in each case.
		FHostUserSettingsDir::SetOverride(FString()); // read the environment again
		EXPECT_STREQ(FPlatformProcess::UserSettingsDir(), Case.Expected)
		    << (Case.ConfigHome ? Case.ConfigHome : "(unset)");
	}
	FHostUserSettingsDir::SetOverride(FString());
}

TEST(HostUserSettingsDir, OverrideWinsUntilCleared)
{
	FScopedEnv ConfigHome("XDG_CONFIG_HOME", "/srv/conf");
	FHostUserSettingsDir::SetOverride(TEXT("/tmp/settings"));
	// The override gets a trailing slash too, and one already present is not doubled.
	EXPECT_STREQ(FPlatformProcess::UserSettingsDir(), TEXT("/tmp/settings/"));
	FHostUserSettingsDir::SetOverride(TEXT("/tmp/other/"));
	EXPECT_STREQ(FPlatformProcess::UserSettingsDir(), TEXT("/tmp/other/"));
	FHostUserSettingsDir::SetOverride(FString());
	// Clearing the override returns to XDG_CONFIG_HOME.
	EXPECT_STREQ(FPlatformProcess::UserSettingsDir(), TEXT("/srv/conf/"));
}
