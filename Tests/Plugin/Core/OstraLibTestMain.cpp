// The part of the binding tests' set-up that differs between their programs: the plug-in folder each
// one mounts (OSTRA_LIB_TEST_PLUGIN_DIR) and its first load of the library before any test.

#include "OstraLibTestSupport.h"

#include "Core/OstraLib.h"

#include "Host/HostPlugins.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace OstraLibTest
{
	namespace
	{
		TArray<FHostLogEntry> GFirstLoadLog;
	}

	const TArray<FHostLogEntry>& FirstLoadLog()
	{
		return GFirstLoadLog;
	}

	FString ExpectedLibraryPath()
	{
		const FString PluginDir(OSTRA_LIB_TEST_PLUGIN_DIR);
		return PluginDir.IsEmpty() ? FString() : PluginDir / TEXT("Binaries/ThirdParty/ostra/Linux/libostra.so");
	}
} // namespace OstraLibTest

int main(int Argc, char** Argv)
{
	::testing::InitGoogleTest(&Argc, Argv);
	const FString PluginDir(OSTRA_LIB_TEST_PLUGIN_DIR);
	if (!PluginDir.IsEmpty())
	{
		FString Error;
		if (!FHostPlugins::Mount(PluginDir, &Error))
		{
			std::fprintf(stderr, "cannot mount the test plug-in: %s\n", TCHAR_TO_UTF8(*Error));
			return 1;
		}
	}
	{
		FHostLogCapture Capture;
		FOstraLib::IsAvailable();
		OstraLibTest::GFirstLoadLog = Capture.GetEntries();
	}
	return RUN_ALL_TESTS();
}
