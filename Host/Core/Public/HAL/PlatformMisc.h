#pragma once

#include "CoreTypes.h"

/** What the platform says about the CPUs this process runs on. */
struct CORE_API FPlatformMisc
{
	/**
	 * The logical CPUs this process may run on: those of its affinity mask (what taskset or a container's
	 * cpuset leaves it), not every CPU in the machine; at least 1.
	 */
	static int32 NumberOfCoresIncludingHyperthreads();

	/** The same count: Host does not tell hyperthreads from cores. */
	static int32 NumberOfCores() { return NumberOfCoresIncludingHyperthreads(); }

	/** Task workers to start beside the calling thread: one per CPU but the caller's, at least one. */
	static int32 NumberOfWorkerThreadsToSpawn();
};
