// A small parallel loop for the library's pixel and tile work.

#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace ostra
{
	/** Runs Work(i) for every i in [0, Count) on up to eight threads, the caller's included. */
	template <typename F> void ParallelFor(int Count, F&& Work)
	{
		const unsigned Hw = std::max(1u, std::thread::hardware_concurrency());
		const int Workers = std::min(static_cast<int>(std::min(Hw, 8u)), Count);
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
