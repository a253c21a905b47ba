/*
 * Keeps process-wide state for modal windows: a first-in, first-out queue of handlers that each
 * take a window, a timeout value and a count of opened modals. QueueHandler appends, PopHandler
 * removes from the front and returns an empty function when nothing is queued, and
 * CloseWithTitleBarButton requests destruction only for a window with a close box and a live host.
 */
#include "Host/HostSlateModal.h"

namespace
{
	TArray<TFunction<void(const TSharedRef<SWindow>&)>>& Handlers()
	{
		// A function-local static, so the queue is created on first use and shared by every
		// caller.
		static TArray<TFunction<void(const TSharedRef<SWindow>&)>> Queue;
		return Queue;
	}
	double GTimeoutSeconds = 10.0;
	int32 GModalCount = 0;
} // namespace

void FHostSlateModal::QueueHandler(TFunction<void(const TSharedRef<SWindow>& Window)> Handler)
{
	Handlers().Add(std::move(Handler));
}

void FHostSlateModal::ClearHandlers()
{
	Handlers().Empty();
}

int32 FHostSlateModal::NumQueuedHandlers()
{
	return Handlers().Num();
}

TFunction<void(const TSharedRef<SWindow>&)> FHostSlateModal::PopHandler()
{
	if (Handlers().IsEmpty())
	{
		return nullptr;
	}
	TFunction<void(const TSharedRef<SWindow>&)> Handler = std::move(Handlers()[0]);
	Handlers().RemoveAt(0);
	return Handler;
}

void FHostSlateModal::SetTimeoutSeconds(double Seconds)
{
	GTimeoutSeconds = Seconds;
}

double FHostSlateModal::GetTimeoutSeconds()
{
	return GTimeoutSeconds;
}

bool FHostSlateModal::CloseWithTitleBarButton(const TSharedRef<SWindow>& Window)
{
	if (!Window->HasCloseBox() || Window->IsHostDestroyed())
	{
		return false;
	}
	Window->RequestDestroyWindow();
	return true;
}

int32 FHostSlateModal::GetModalWindowCount()
{
	return GModalCount;
}

void FHostSlateModal::NoteModalWindowOpened()
{
	++GModalCount;
}

void FHostSlateModal::ResetCount()
{
	GModalCount = 0;
}
