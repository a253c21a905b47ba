#include "platform/UsableCpus.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace ostra::viewer
{
	unsigned UsableCpuCount()
	{
#if defined(__linux__)
		cpu_set_t set;
		CPU_ZERO(&set);
		if (sched_getaffinity(0, sizeof(set), &set) == 0)
		{
			const int count = CPU_COUNT(&set);
			if (count > 0)
			{
				return static_cast<unsigned>(count);
			}
		}
#endif
		return std::max(std::thread::hardware_concurrency(), 1u);
	}
} // namespace ostra::viewer
