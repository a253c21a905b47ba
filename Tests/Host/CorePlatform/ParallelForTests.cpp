#include "Async/ParallelFor.h"
#include "HAL/CriticalSection.h"
#include "HAL/PlatformMisc.h"
#include "Misc/ScopeLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <sched.h>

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

// Under taskset or a container's cpuset the process may use fewer CPUs than the machine has: the task
// workers are sized from those, or they would outnumber the CPUs they share.
TEST(ParallelForTest, WorkerCountFollowsTheCpusTheProcessMayUse)
{
	cpu_set_t Saved;
	ASSERT_EQ(sched_getaffinity(0, sizeof(Saved), &Saved), 0);
	EXPECT_EQ(FPlatformMisc::NumberOfCoresIncludingHyperthreads(), CPU_COUNT(&Saved));
	int32 First = 0;
	while (!CPU_ISSET(First, &Saved))
	{
		++First;
	}
	const struct
	{
		int32 Cpus;
		int32 Workers;
	} Cases[] = {{1, 1}, {2, 1}, {3, 2}};
	for (const auto& Case : Cases)
	{
		if (Case.Cpus > CPU_COUNT(&Saved))
		{
			continue;
		}
		cpu_set_t Fewer;
		CPU_ZERO(&Fewer);
		for (int32 Cpu = First; CPU_COUNT(&Fewer) < Case.Cpus; ++Cpu)
		{
			if (CPU_ISSET(Cpu, &Saved))
			{
				CPU_SET(Cpu, &Fewer);
			}
		}
		ASSERT_EQ(sched_setaffinity(0, sizeof(Fewer), &Fewer), 0);
		EXPECT_EQ(FPlatformMisc::NumberOfCoresIncludingHyperthreads(), Case.Cpus);
		EXPECT_EQ(FPlatformMisc::NumberOfWorkerThreadsToSpawn(), Case.Workers) << Case.Cpus << " CPUs";
		ASSERT_EQ(sched_setaffinity(0, sizeof(Saved), &Saved), 0);
	}
}
