#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"

#include <memory>

/** A ticker callback: gets the frame's delta time, returns false to be removed. */
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

/**
 * The thread-safe ticker: callbacks that run on the game thread when the editor loop ticks,
 * every frame or at most every Delay seconds.
 */
class CORE_API FTSTicker
{
	struct FElement;

public:
	/** Identifies an added ticker; invalid once the ticker is removed or dropped. */
	class FDelegateHandle
	{
	public:
		FDelegateHandle() = default;
		bool IsValid() const;
		void Reset() { Element.reset(); }
		bool operator==(const FDelegateHandle& Other) const
		{
			return !Element.owner_before(Other.Element) && !Other.Element.owner_before(Element);
		}

	private:
		friend class FTSTicker;
		explicit FDelegateHandle(std::weak_ptr<FElement> InElement) : Element(std::move(InElement)) {}
		std::weak_ptr<FElement> Element;
	};

	FTSTicker();
	~FTSTicker();
	FTSTicker(const FTSTicker&) = delete;
	FTSTicker& operator=(const FTSTicker&) = delete;

	/** The ticker that the editor loop ticks. */
	static FTSTicker& GetCoreTicker();

	/** Adds a callback that first runs once Delay seconds of ticks have passed, then every Delay seconds. */
	FDelegateHandle AddTicker(const FTickerDelegate& Delegate, float Delay = 0.0f);

	/** Adds a named function as a ticker. */
	FDelegateHandle AddTicker(const TCHAR* Name, float Delay, TFunction<bool(float)> Function);

	/** Removes a ticker; safe from any thread and from inside a tick (it will not run again). */
	static void RemoveTicker(FDelegateHandle Handle);

	/** Advances the ticker's time and runs the callbacks that are due; called by the editor loop. */
	void Tick(float DeltaTime);

	/** Removes every ticker. */
	void Reset();

	/** How many tickers are registered. */
	int32 Num() const;

private:
	struct FState;
	std::shared_ptr<FState> State;
};
