#pragma once

#include "Containers/UnrealString.h"
#include "Host/HostProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

/** Gives each test a fresh, empty project folder under the system's temporary folder. */
class FPlatformTestFixture : public testing::Test
{
protected:
	void SetUp() override
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		Root = std::filesystem::temp_directory_path() / ("HostCorePlatformTests-" + std::to_string(::getpid())) /
		       (std::string(Info->test_suite_name()) + "." + Info->name());
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root);
		FHostProject::SetProjectDir(Dir(""));
	}

	void TearDown() override
	{
		std::filesystem::remove_all(Root);
		std::error_code Error;
		std::filesystem::remove(Root.parent_path(), Error); // only when no other test still uses it
	}

	/** A path below the test's folder, with forward slashes. */
	FString Dir(const std::string& Relative) const
	{
		const std::string Path = Relative.empty() ? Root.string() : (Root / Relative).string();
		return FString(std::wstring(Path.begin(), Path.end()));
	}

	std::filesystem::path Root;
};
