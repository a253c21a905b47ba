/*
 * Runs callbacks after a delay and repeats them while they return true, on a clock that only Tick
 * advances. Elements are shared between the ticker's state and the handles given out, so a handle
 * can remove its element and report whether it is still live. Tick copies the due elements under
 * the lock and fires them outside it. The bRemoved flag stops an element removed mid-tick from
 * firing.
 */
#include "Containers/Ticker.h"

#include <atomic>

struct FTSTicker::FElement
{
	FTickerDelegate Delegate;
	TFunction<bool(float)> Function;
	double DelayTime = 0;
	double FireTime = 0;
	std::atomic<bool> bRemoved{false};
	// The ticker that owns the element, so that the static RemoveTicker can find it.
	std::weak_ptr<FTSTicker::FState> Owner;

	bool Fire(float DeltaTime)
	{
		if (Function)
		{
			return Function(DeltaTime);
		}
		// An unbound delegate counts as false, so Tick drops the element.
		return Delegate.IsBound() && Delegate.Execute(DeltaTime);
	}
};

struct FTSTicker::FState
{
	mutable std::mutex Mutex;
	std::vector<std::shared_ptr<FElement>> Elements;
	double CurrentTime = 0;

	void Remove(const std::shared_ptr<FElement>& Element)
	{
		std::lock_guard Lock(Mutex);
		std::erase(Elements, Element);
	}
};

bool FTSTicker::FDelegateHandle::IsValid() const
{
	const std::shared_ptr<FElement> Pinned = Element.lock();
	return Pinned && !Pinned->bRemoved;
}

FTSTicker::FTSTicker() : State(std::make_shared<FState>()) {}

FTSTicker::~FTSTicker() = default;

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker Ticker;
	return Ticker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& Delegate, float Delay)
{
	auto Element = std::make_shared<FElement>();
	Element->Delegate = Delegate;
	Element->DelayTime = Delay;
	Element->Owner = State;
	std::lock_guard Lock(State->Mutex);
	// FireTime is measured on the ticker's own clock: with CurrentTime 0 and Delay 1.0, ticks of
	// 0.4 fire it on the third tick (1.2), and a true return reschedules it for 2.2.
	Element->FireTime = State->CurrentTime + Delay;
	State->Elements.push_back(Element);
	return FDelegateHandle(Element);
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* Name, float Delay, TFunction<bool(float)> Function)
{
	auto Element = std::make_shared<FElement>();
	Element->Function = std::move(Function);
	Element->DelayTime = Delay;
	Element->Owner = State;
	std::lock_guard Lock(State->Mutex);
	Element->FireTime = State->CurrentTime + Delay;
	State->Elements.push_back(Element);
	return FDelegateHandle(Element);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	const std::shared_ptr<FElement> Element = Handle.Element.lock();
	if (!Element)
	{
		return;
	}
	Element->bRemoved = true;
	// If the ticker is already gone, setting the flag is enough, since IsValid only checks the
	// flag.
	if (const std::shared_ptr<FState> Owner = Element->Owner.lock())
	{
		Owner->Remove(Element);
	}
}

void FTSTicker::Tick(float DeltaTime)
{
	std::vector<std::shared_ptr<FElement>> Due;
	double Now = 0;
	{
		std::lock_guard Lock(State->Mutex);
		State->CurrentTime += DeltaTime;
		Now = State->CurrentTime;
		for (const std::shared_ptr<FElement>& Element : State->Elements)
		{
			if (Element->FireTime <= Now)
			{
				Due.push_back(Element);
			}
		}
	}
	// Run without the lock so callbacks can add and remove tickers; one removed by an earlier
	// callback in this same tick is skipped.
	for (const std::shared_ptr<FElement>& Element : Due)
	{
		if (Element->bRemoved)
		{
			continue;
		}
		if (Element->Fire(DeltaTime) && !Element->bRemoved)
		{
			Element->FireTime = Now + Element->DelayTime;
		}
		else
		{
			Element->bRemoved = true;
			State->Remove(Element);
		}
	}
}

void FTSTicker::Reset()
{
	std::lock_guard Lock(State->Mutex);
	for (const std::shared_ptr<FElement>& Element : State->Elements)
	{
		// Flagging before clearing makes outstanding handles report invalid and stops elements
		// already copied by a running Tick from firing.
		Element->bRemoved = true;
	}
	State->Elements.clear();
}

int32 FTSTicker::Num() const
{
	std::lock_guard Lock(State->Mutex);
	return (int32)State->Elements.size();
}
