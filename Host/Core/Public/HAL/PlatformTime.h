#pragma once

#include "CoreTypes.h"

/** The high-resolution clock: seconds and cycles (one cycle is a nanosecond here). */
struct CORE_API FPlatformTime
{
	/** Seconds since an arbitrary start, monotonic. */
	static double Seconds();

	/** The clock in cycles, wrapped to 32 bits. */
	static uint32 Cycles() { return (uint32)Cycles64(); }

	/** The clock in cycles. */
	static uint64 Cycles64();

	static double GetSecondsPerCycle() { return 1e-9; }
	static double GetSecondsPerCycle64() { return 1e-9; }
	static double ToSeconds(uint32 CycleDiff) { return CycleDiff * 1e-9; }
	static double ToSeconds64(uint64 CycleDiff) { return (double)CycleDiff * 1e-9; }
	static double ToMilliseconds(uint32 CycleDiff) { return CycleDiff * 1e-6; }
	static double ToMilliseconds64(uint64 CycleDiff) { return (double)CycleDiff * 1e-6; }
};
