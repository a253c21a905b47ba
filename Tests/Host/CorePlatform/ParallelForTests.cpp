#include "Async/ParallelFor.h"
#include "HAL/CriticalSection.h"
#include "Misc/ScopeLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

TEST(ParallelForTest, RunsEveryIndexExactlyOnce)
{
	for (const int32 Num : {0, 1, 7, 1000, 100003})
	{
		std::vector<std::atomic<int32>> Hits(Num);
		ParallelFor(Num, [&](int32 Index) { Hits[Index].fetch_add(1); });
		for (int32 Index = 0; Index < Num; ++Index)
		{
			ASSERT_EQ(Hits[Index].load(), 1) << "index " << Index << " of " << Num;
		}
	}
}

TEST(ParallelForTest, CallerTakesPartAndBlocksUntilDone)
{
	const std::thread::id Caller = std::this_thread::get_id();
	std::atomic<bool> bCallerWorked{false};
	std::atomic<int32> Finished{0};
	FCriticalSection Lock;
	std::set<std::thread::id> Threads;
	auto SlowBody = [&](int32)
	{
		if (std::this_thread::get_id() == Caller)
		{
			bCallerWorked = true;
		}
		{
			FScopeLock Scope(&Lock);
			Threads.insert(std::this_thread::get_id());
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
		Finished.fetch_add(1);
	};
	ParallelFor(TEXT("Slow"), 64, 1, SlowBody);
	EXPECT_EQ(Finished.load(), 64);
	EXPECT_TRUE(bCallerWorked.load());
	EXPECT_GT(Threads.size(), 1u);
}

TEST(ParallelForTest, NestedLoopsFinishWithoutDeadlock)
{
	std::atomic<int32> Total{0};
	ParallelFor(32, [&](int32) { ParallelFor(100, [&](int32) { Total.fetch_add(1); }); });
	EXPECT_EQ(Total.load(), 3200);
}

TEST(ParallelForTest, SingleThreadFlagRunsInOrderOnTheCaller)
{
	std::vector<int32> Order;
	const std::thread::id Caller = std::this_thread::get_id();
	bool bAllOnCaller = true;
	ParallelFor(
	    50,
	    [&](int32 Index)
	    {
		    Order.push_back(Index);
		    bAllOnCaller = bAllOnCaller && std::this_thread::get_id() == Caller;
	    },
	    EParallelForFlags::ForceSingleThread);
	ASSERT_EQ(Order.size(), 50u);
	for (int32 Index = 0; Index < 50; ++Index)
	{
		EXPECT_EQ(Order[Index], Index);
	}
	EXPECT_TRUE(bAllOnCaller);
}
