#pragma once

#include "CoreGlobals.h"
#include "CoreTypes.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

/**
 * The editor's game-thread loop. One Pump runs the tasks posted so far, ticks the core ticker with
 * the clock's delta time (FHostClock), then runs the per-frame callbacks that Host modules register
 * (HTTP completions, widget ticks, render completions). The game thread is the thread that first pumps.
 */
class CORE_API FHostLoop
{
public:
	/** Identifies a per-frame callback. */
	using FTickHandle = uint64;

	/** Queues a task for the game thread's next Pump; callable from any thread. */
	static void PostToGameThread(TFunction<void()> Task);

	/** Queues a task for the next Pump (the next-tick timer of the editor). */
	static void RunNextTick(TFunction<void()> Task);

	/** Registers a callback run at every Pump with the frame's delta seconds. */
	static FTickHandle AddTickCallback(TFunction<void(float DeltaSeconds)> Callback);

	/** Unregisters a per-frame callback; safe from inside a callback. */
	static void RemoveTickCallback(FTickHandle Handle);

	/** Runs one iteration of the loop on the game thread. */
	static void Pump();

	/**
	 * Pumps until Predicate holds or TimeoutSeconds of real time have passed (the manual clock does not
	 * count); returns whether the predicate held.
	 */
	static bool PumpUntil(TFunctionRef<bool()> Predicate, double TimeoutSeconds);

	/**
	 * Starts an asynchronous call whose completion reports (bOk, Value) once, and pumps until it has
	 * reported or TimeoutSeconds of real time have passed. Out receives the reported value; returns
	 * whether the call completed with bOk. A completion that comes after the time-out is dropped safely.
	 */
	template <class T>
	static bool Await(TFunction<void(TFunction<void(bool, T)>)> Call, T& Out, double TimeoutSeconds = 60.0)
	{
		struct FState
		{
			bool bDone = false;
			bool bOk = false;
			T Value{};
		};
		const TSharedRef<FState> State = MakeShared<FState>();
		Call(
		    [State](bool bOk, T Value)
		    {
			    State->bDone = true;
			    State->bOk = bOk;
			    State->Value = MoveTemp(Value);
		    });
		PumpUntil([&State] { return State->bDone; }, TimeoutSeconds);
		if (State->bDone)
		{
			Out = MoveTemp(State->Value);
		}
		return State->bDone && State->bOk;
	}

	/** Whether the calling thread is the game thread. */
	static bool IsGameThread();

	/** How many times the loop has been pumped. */
	static uint64 GetFrameCount();

	/** Forgets posted tasks, callbacks and the frame time (the game thread stays); for test isolation. */
	static void Reset();
};
