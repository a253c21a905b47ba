#pragma once

namespace ostra::viewer
{
	/**
	 * How many CPUs this process may run on: the CPUs of its affinity mask (as taskset or a container's cpuset
	 * leaves them), else the machine's hardware threads; at least 1. Thread pools are sized from it so that a
	 * process confined to a few CPUs does not run more busy threads than it has CPUs.
	 */
	unsigned UsableCpuCount();
} // namespace ostra::viewer
