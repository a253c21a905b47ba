#include "TimerManager.h"

#include "Host/HostLoop.h"

FTimerManager::~FTimerManager() = default;

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void(void)>&& Callback)
{
	FTimerHandle Result;
	Result.Handle = ++LastHandle;
	if (bStopped)
	{
		return Result;
	}
	Pending.Add(Result.Handle, MoveTemp(Callback));
	// The loop holds only a weak reference: timers of an editor that has shut down are dropped.
	const TWeakPtr<FTimerManager> WeakThis = AsShared();
	const uint64 Handle = Result.Handle;
	FHostLoop::RunNextTick(
	    [WeakThis, Handle]
	    {
		    if (const TSharedPtr<FTimerManager> This = WeakThis.Pin())
		    {
			    This->RunTimer(Handle);
		    }
	    });
	return Result;
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	Pending.Remove(InHandle.Handle);
	InHandle.Invalidate();
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return InHandle.IsValid() && Pending.Contains(InHandle.Handle);
}

void FTimerManager::RunTimer(uint64 Handle)
{
	TFunction<void(void)> Callback;
	if (Pending.RemoveAndCopyValue(Handle, Callback) && Callback)
	{
		Callback();
	}
}

void FTimerManager::HostStopTicking()
{
	bStopped = true;
	Pending.Empty();
}
