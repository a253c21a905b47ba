#pragma once

// FTimerManager: work scheduled for a later editor tick. Host keeps the next-tick timers, run once on
// the game thread at the next pump of the editor loop.

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

/** Names one scheduled timer; invalid until a timer was set through it. */
struct ENGINE_API FTimerHandle
{
	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }
	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};

/** The timers of the editor (GEditor->GetTimerManager()). */
class ENGINE_API FTimerManager : public TSharedFromThis<FTimerManager>
{
public:
	FTimerManager() = default;
	~FTimerManager();
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	/** Runs Callback once at the next tick (never during this call). A manager destroyed first runs nothing. */
	FTimerHandle SetTimerForNextTick(TFunction<void(void)>&& Callback);
	/** Keeps a timer that has not run yet from running; the handle becomes invalid. */
	void ClearTimer(FTimerHandle& InHandle);
	/** Whether the timer is still waiting to run. */
	bool TimerExists(FTimerHandle InHandle) const;

	/** Host: the editor that owns these timers shuts down; nothing waiting runs and nothing new is kept. */
	void HostStopTicking();

private:
	void RunTimer(uint64 Handle);

	TMap<uint64, TFunction<void(void)>> Pending;
	uint64 LastHandle = 0;
	bool bStopped = false;
};
