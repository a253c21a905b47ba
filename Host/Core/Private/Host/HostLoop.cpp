/*
 * Runs a single-threaded game loop. Any thread may queue tasks or register tick callbacks, and
 * each Pump on the game thread runs the queued tasks, ticks the core ticker, then calls the
 * callbacks with the time since the previous Pump. The first thread that Pumps becomes the game
 * thread, and later Pumps check that they run on it. PumpUntil repeats Pump until a predicate
 * holds or real time runs out. Callbacks are held through shared pointers, so a Pump working from
 * its own copy of the list still sees a removal through bRemoved.
 */
#include "Host/HostLoop.h"

#include "Containers/Ticker.h"
#include "Host/HostClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <sys/syscall.h>
#include <vector>

namespace
{
	struct FTickCallback
	{
		FHostLoop::FTickHandle Handle = 0;
		TFunction<void(float)> Callback;
		// Lets a Pump that already copied the list skip an entry removed since, even one removed
		// by an earlier callback in the same Pump.
		std::atomic<bool> bRemoved{false};
	};

	struct FLoopState
	{
		std::mutex Mutex;
		std::condition_variable TaskPosted;
		std::deque<TFunction<void()>> Tasks;
		std::vector<std::shared_ptr<FTickCallback>> Callbacks;
		// Handles start at 1 and only grow, so one is never reused.
		FHostLoop::FTickHandle NextHandle = 1;
		std::atomic<bool> bHasGameThread{false};
		std::thread::id GameThread;
		// A negative value means no Pump has run yet, so the first delta is 0.
		double LastPumpSeconds = -1;
		std::atomic<uint64> FrameCount{0};
	};

	FLoopState& State()
	{
		static FLoopState Instance;
		return Instance;
	}

	bool IsProcessMainThread()
	{
		// On Linux, the main thread's thread id equals the process id.
		return (pid_t)::syscall(SYS_gettid) == ::getpid();
	}
} // namespace

void FHostLoop::PostToGameThread(TFunction<void()> Task)
{
	FLoopState& S = State();
	{
		std::lock_guard Lock(S.Mutex);
		S.Tasks.push_back(std::move(Task));
	}
	S.TaskPosted.notify_all();
}

void FHostLoop::RunNextTick(TFunction<void()> Task)
{
	PostToGameThread(std::move(Task));
}

FHostLoop::FTickHandle FHostLoop::AddTickCallback(TFunction<void(float DeltaSeconds)> Callback)
{
	FLoopState& S = State();
	auto Entry = std::make_shared<FTickCallback>();
	Entry->Callback = std::move(Callback);
	std::lock_guard Lock(S.Mutex);
	Entry->Handle = S.NextHandle++;
	S.Callbacks.push_back(Entry);
	return Entry->Handle;
}

void FHostLoop::RemoveTickCallback(FTickHandle Handle)
{
	FLoopState& S = State();
	std::lock_guard Lock(S.Mutex);
	for (const std::shared_ptr<FTickCallback>& Entry : S.Callbacks)
	{
		if (Entry->Handle == Handle)
		{
			Entry->bRemoved = true;
		}
	}
	// An unknown handle removes nothing.
	std::erase_if(S.Callbacks, [](const std::shared_ptr<FTickCallback>& Entry) { return Entry->bRemoved.load(); });
}

void FHostLoop::Pump()
{
	FLoopState& S = State();
	std::deque<TFunction<void()>> Tasks;
	std::vector<std::shared_ptr<FTickCallback>> Callbacks;
	float DeltaSeconds = 0.f;
	{
		std::lock_guard Lock(S.Mutex);
		if (!S.bHasGameThread)
		{
			S.GameThread = std::this_thread::get_id();
			S.bHasGameThread = true;
		}
		check(S.GameThread == std::this_thread::get_id());
		const double Now = FHostClock::Seconds();
		// The clock may be switched between real and manual time: never hand out a negative delta.
		DeltaSeconds = S.LastPumpSeconds < 0 ? 0.f : (float)std::max(0.0, Now - S.LastPumpSeconds);
		S.LastPumpSeconds = Now;
		Tasks.swap(S.Tasks);
		// Copied so callbacks may add or remove callbacks without invalidating this loop.
		Callbacks = S.Callbacks;
		++S.FrameCount;
	}
	// Tasks posted while these run wait for the next Pump, so a task that re-posts itself cannot
	// keep one Pump from returning.
	for (TFunction<void()>& Task : Tasks)
	{
		if (Task)
		{
			Task();
		}
	}
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
	for (const std::shared_ptr<FTickCallback>& Entry : Callbacks)
	{
		if (!Entry->bRemoved && Entry->Callback)
		{
			Entry->Callback(DeltaSeconds);
		}
	}
}

bool FHostLoop::PumpUntil(TFunctionRef<bool()> Predicate, double TimeoutSeconds)
{
	// The deadline uses real time, so a manual clock that stands still cannot make it wait
	// forever. A timeout of 0 still gives one Pump.
	const double Deadline = FHostClock::RealSeconds() + TimeoutSeconds;
	FLoopState& S = State();
	for (;;)
	{
		if (Predicate())
		{
			return true;
		}
		Pump();
		if (Predicate())
		{
			return true;
		}
		if (FHostClock::RealSeconds() >= Deadline)
		{
			return false;
		}
		// Sleep briefly, waking at once when another thread posts work.
		std::unique_lock Lock(S.Mutex);
		// Wakes after 1 ms, or sooner once a task is queued.
		S.TaskPosted.wait_for(Lock, std::chrono::milliseconds(1), [&S] { return !S.Tasks.empty(); });
	}
}

bool FHostLoop::IsGameThread()
{
	FLoopState& S = State();
	// Before the first Pump, the process main thread counts as the game thread.
	if (!S.bHasGameThread)
	{
		return IsProcessMainThread();
	}
	std::lock_guard Lock(S.Mutex);
	return S.GameThread == std::this_thread::get_id();
}

uint64 FHostLoop::GetFrameCount()
{
	return State().FrameCount.load();
}

void FHostLoop::Reset()
{
	FLoopState& S = State();
	std::lock_guard Lock(S.Mutex);
	S.Tasks.clear();
	for (const std::shared_ptr<FTickCallback>& Entry : S.Callbacks)
	{
		Entry->bRemoved = true;
	}
	S.Callbacks.clear();
	// The game thread and frame count are kept; only the delta starts again from 0.
	S.LastPumpSeconds = -1;
}

bool IsInGameThread()
{
	return FHostLoop::IsGameThread();
}
