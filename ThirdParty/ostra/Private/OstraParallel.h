// A small parallel loop for the library's pixel and tile work.

#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <sched.h>

namespace ostra
{
	/** The CPUs this process may run on (its affinity mask), at least 1. */
	inline unsigned UsableCpuCount()
	{
		cpu_set_t Set;
		CPU_ZERO(&Set);
		if (sched_getaffinity(0, sizeof(Set), &Set) == 0 && CPU_COUNT(&Set) > 0)
		{
			return static_cast<unsigned>(CPU_COUNT(&Set));
		}
		return std::max(1u, std::thread::hardware_concurrency());
	}

	/** Runs Work(i) for every i in [0, Count) on up to eight threads, the caller's included, and never on more
	 * threads than the process has CPUs. */
	template <typename F> void ParallelFor(int Count, F&& Work)
	{
		const int Workers = std::min(static_cast<int>(std::min(UsableCpuCount(), 8u)), Count);
		std::atomic<int> Next{0};
		const auto Run = [&]
		{
			for (int i = Next++; i < Count; i = Next++)
			{
				Work(i);
			}
		};
		std::vector<std::thread> Threads;
		for (int w = 1; w < Workers; ++w)
		{
			Threads.emplace_back(Run);
		}
		Run();
		for (std::thread& T : Threads)
		{
			T.join();
		}
	}
} // namespace ostra
