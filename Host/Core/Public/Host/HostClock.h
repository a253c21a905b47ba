#pragma once

#include "CoreTypes.h"

/**
 * The clock behind FPlatformTime, FDateTime::UtcNow/Now and the editor loop's frame time.
 * It follows the real clock until a test switches it to manual time, which then moves only when
 * advanced; the wall-clock date moves with it by the same amount.
 */
class CORE_API FHostClock
{
public:
	/** Freezes time at its current value; from now on only Advance and SetSeconds move it. */
	static void UseManualClock();

	/** Goes back to the real clock. */
	static void UseRealClock();

	/** Whether the clock is manual. */
	static bool IsManual();

	/** Moves manual time forward (a negative value is ignored). */
	static void Advance(double DeltaSeconds);

	/** Sets manual time; it may not go backwards. */
	static void SetSeconds(double Seconds);

	/** The clock's seconds, as FPlatformTime::Seconds returns them. */
	static double Seconds();

	/** Real monotonic seconds, whatever the mode: for real-time limits such as PumpUntil's. */
	static double RealSeconds();

	/** The wall clock in seconds since 1970-01-01 UTC (moved by manual time in manual mode). */
	static double UnixSeconds();
};
