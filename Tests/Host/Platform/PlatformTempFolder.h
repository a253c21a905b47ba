#pragma once

#include "Containers/UnrealString.h"
#include "Host/HostProtectedData.h"
#include "Host/HostUserSettingsDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

/** Gives each test an empty temporary folder, with the user's settings and key folders inside it. */
class FPlatformTempFolder : public testing::Test
{
protected:
	void SetUp() override
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		Root = std::filesystem::temp_directory_path() / ("HostPlatformTests-" + std::to_string(::getpid())) /
		       (std::string(Info->test_suite_name()) + "." + Info->name());
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root);
		FHostUserSettingsDir::SetOverride(Path("config"));
		FHostProtectedData::SetKeyFolder(Path("keys"));
	}

	void TearDown() override
	{
		FHostProtectedData::SetKeyFolder(FString());
		FHostUserSettingsDir::SetOverride(FString());
		std::filesystem::remove_all(Root);
		std::error_code Error;
		std::filesystem::remove(Root.parent_path(), Error); // only when no other test still uses it
	}

	/** A path below the test's folder. */
	FString Path(const std::string& Relative) const
	{
		const std::string Text = (Root / Relative).string();
		return FString(std::wstring(Text.begin(), Text.end()));
	}

	std::filesystem::path Root;
};
