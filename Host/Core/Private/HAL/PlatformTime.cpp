/*
 * Reports host clock time in seconds, and as a nanosecond count rounded from those seconds.
 */
#include "HAL/PlatformTime.h"

#include "Host/HostClock.h"

#include <cmath>

double FPlatformTime::Seconds()
{
	return FHostClock::Seconds();
}

uint64 FPlatformTime::Cycles64()
{
	return (uint64)std::llround(FHostClock::Seconds() * 1e9);
}
