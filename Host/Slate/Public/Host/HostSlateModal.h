#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWindow.h"

/**
 * Scripts what happens inside modal windows. Each modal window takes the next queued handler and
 * runs it inside its loop (a test lays the window out with FHostSlate and clicks in it); the loop
 * then pumps the editor loop until the window closes or the time-out passes.
 */
class FHostSlateModal
{
public:
	/** Queues the handler for the next modal window. */
	static void QueueHandler(TFunction<void(const TSharedRef<SWindow>& Window)> Handler);
	/** Drops queued handlers. */
	static void ClearHandlers();
	/** How many handlers are still queued. */
	static int32 NumQueuedHandlers();
	/** Takes the next handler (empty when none is queued). */
	static TFunction<void(const TSharedRef<SWindow>&)> PopHandler();
	/** Real seconds a modal window may stay open after its handler before Host closes it (default 10). */
	static void SetTimeoutSeconds(double Seconds);
	static double GetTimeoutSeconds();
	/** Closes Window as its title bar's close button would; false (and open) when it has no close button. */
	static bool CloseWithTitleBarButton(const TSharedRef<SWindow>& Window);
	/** How many modal windows have been opened since the last reset. */
	static int32 GetModalWindowCount();
	static void NoteModalWindowOpened();
	static void ResetCount();
};
