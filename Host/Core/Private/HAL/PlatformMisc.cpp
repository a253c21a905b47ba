#include "HAL/PlatformMisc.h"

#include "Math/UnrealMathUtility.h"

#include <thread>

#include <sched.h>

int32 FPlatformMisc::NumberOfCoresIncludingHyperthreads()
{
	cpu_set_t Set;
	CPU_ZERO(&Set);
	if (sched_getaffinity(0, sizeof(Set), &Set) == 0 && CPU_COUNT(&Set) > 0)
	{
		return int32(CPU_COUNT(&Set));
	}
	return FMath::Max(int32(std::thread::hardware_concurrency()), 1);
}

int32 FPlatformMisc::NumberOfWorkerThreadsToSpawn()
{
	// The calling thread works too, so one worker fewer than CPUs keeps every CPU busy without making more
	// runnable threads than CPUs; a single CPU still gets a worker, so that parallel paths stay parallel.
	constexpr int32 MaxWorkers = 15;
	return FMath::Clamp(NumberOfCoresIncludingHyperthreads() - 1, 1, MaxWorkers);
}
