// The cryptomatte pass hashes names on worker threads, and its first hash may be the library's first
// use: many threads asking at once all get the library loaded once and the same answers.

#include "Core/OstraSceneGraph.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPlugins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
	TEST(NodeHashThreads, TheFirstUseFromManyThreadsLoadsOnceAndHashesAlike)
	{
		ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
		FHostLogCapture Log;
		constexpr int32 Threads = 16;
		std::atomic<bool> bGo{false};
		std::atomic<int32> Wrong{0};
		std::vector<std::thread> Workers;
		for (int32 T = 0; T < Threads; ++T)
		{
			Workers.emplace_back(
			    [&]
			    {
				    while (!bGo)
				    {
					    std::this_thread::yield();
				    }
				    for (int32 I = 0; I < 200; ++I)
				    {
					    uint32 Hash = 0;
					    FString Error;
					    if (!FOstraSceneGraph::NodeHash(TEXT("Cube"), Hash, Error) || Hash != 0xa8fce865u)
					    {
						    ++Wrong;
					    }
				    }
			    });
		}
		bGo = true;
		for (std::thread& Worker : Workers)
		{
			Worker.join();
		}
		EXPECT_EQ(Wrong.load(), 0);
		int32 Loads = 0;
		for (const FHostLogEntry& Entry : Log.GetEntries())
		{
			Loads += Entry.Message.StartsWith(TEXT("Ostra Lib: loaded")) ? 1 : 0;
		}
		EXPECT_EQ(Loads, 1);
	}
} // namespace
