/*
 * Keeps one process-wide clock that reads steady time by default or, after UseManualClock, a
 * manual time that moves only through Advance and SetSeconds. Manual time starts at the steady
 * reading taken at the switch and never goes backward. UnixSeconds follows it by adding the manual
 * elapsed time to the wall clock read at the switch. RealSeconds always reads steady time, so
 * timeouts keep working while time is manual.
 */
#include "Host/HostClock.h"

#include <chrono>
#include <mutex>

namespace
{
	struct FClockState
	{
		std::mutex Mutex;
		bool bManual = false;
		double ManualSeconds = 0;
		double ManualStartSeconds = 0;
		double UnixAtManualStart = 0;
	};

	FClockState& State()
	{
		static FClockState Instance;
		return Instance;
	}

	double SteadySeconds()
	{
		// Start is fixed on the first call, so steady seconds count from first use, not from
		// process start.
		static const auto Start = std::chrono::steady_clock::now();
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	double SystemUnixSeconds()
	{
		return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
	}
} // namespace

void FHostClock::UseManualClock()
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	// Calling again while manual keeps the current manual time rather than restarting it.
	if (!S.bManual)
	{
		S.bManual = true;
		S.ManualSeconds = SteadySeconds();
		S.ManualStartSeconds = S.ManualSeconds;
		S.UnixAtManualStart = SystemUnixSeconds();
	}
}

void FHostClock::UseRealClock()
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	// The next reading is the steady time, which may be below the last manual value.
	S.bManual = false;
}

bool FHostClock::IsManual()
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	return S.bManual;
}

void FHostClock::Advance(double DeltaSeconds)
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	// A zero or negative delta is ignored.
	if (S.bManual && DeltaSeconds > 0)
	{
		S.ManualSeconds += DeltaSeconds;
	}
}

void FHostClock::SetSeconds(double Seconds)
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	// SetSeconds only moves forward: 5.0 after 8.0 leaves 8.0.
	if (S.bManual && Seconds > S.ManualSeconds)
	{
		S.ManualSeconds = Seconds;
	}
}

double FHostClock::Seconds()
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	return S.bManual ? S.ManualSeconds : SteadySeconds();
}

double FHostClock::RealSeconds()
{
	return SteadySeconds();
}

double FHostClock::UnixSeconds()
{
	FClockState& S = State();
	std::lock_guard Lock(S.Mutex);
	if (S.bManual)
	{
		return S.UnixAtManualStart + (S.ManualSeconds - S.ManualStartSeconds);
	}
	return SystemUnixSeconds();
}
