/*
 * Holds the application's open windows, the stack of modal windows and their link to the host
 * loop. Adding the first window registers a loop tick that ticks every window each frame, and
 * losing the last window unregisters it. Windows report their destruction through a hook installed
 * in the constructor. AddModalWindow runs a scripted handler for the window, then pumps the host
 * loop until the window is destroyed or a timeout forces it closed. HostReset drops all windows,
 * modal state and input state.
 */
#include "Framework/Application/SlateApplication.h"
#include "Host/HostClock.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "Host/HostSlateModal.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateApplication, Log, All);

namespace
{
	// A depth-first search by address through GetChildren, which also looks inside widgets that
	// are not visible.
	bool ContainsWidget(const TSharedRef<SWidget>& Root, const SWidget* Target)
	{
		if (&Root.Get() == Target)
		{
			return true;
		}
		FChildren* Children = Root->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
		{
			if (ContainsWidget(Children->GetChildAt(Index), Target))
			{
				return true;
			}
		}
		return false;
	}
} // namespace

FSlateApplication& FSlateApplication::Get()
{
	static FSlateApplication Application;
	return Application;
}

FSlateApplication::FSlateApplication()
{
	// Installed once, when Get first builds the singleton.
	SWindow::HostSetDestroyHook([](const TSharedRef<SWindow>& Window)
	                            { FSlateApplication::Get().OnWindowDestroyed(Window); });
}

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, const bool)
{
	// Adding the same window twice keeps a single entry, but the loop tick is still updated.
	if (!Windows.Contains(InSlateWindow))
	{
		Windows.Add(InSlateWindow);
	}
	UpdateLoopTick();
	return InSlateWindow;
}

void FSlateApplication::AddModalWindow(TSharedRef<SWindow> InSlateWindow,
                                       const TSharedPtr<const SWidget> InParentWidget, bool bSlowTaskWindow)
{
	// The parent may be given as the window itself or as any widget inside one.
	TSharedPtr<SWindow> Parent;
	if (InParentWidget)
	{
		// Parent stays null when the widget is in no open window.
		Parent = FindWidgetWindow(InParentWidget.ToSharedRef());
	}
	InSlateWindow->HostSetParentWindow(Parent);
	InSlateWindow->HostSetSlowTaskWindow(bSlowTaskWindow);
	InSlateWindow->HostSetModal(true);
	AddWindow(InSlateWindow);
	ModalStack.Add(InSlateWindow);
	FHostSlateModal::NoteModalWindowOpened();

	if (TFunction<void(const TSharedRef<SWindow>&)> Handler = FHostSlateModal::PopHandler())
	{
		// The handler may close the window at once or leave it open for the pump loop below.
		Handler(InSlateWindow);
	}
	else if (!InSlateWindow->IsHostDestroyed())
	{
		// Nobody scripted this window: nothing could ever close it, so it closes at once.
		UE_LOG(LogSlateApplication, Warning, TEXT("Modal window '%s' opened with no scripted handler; closing it."),
		       *InSlateWindow->GetTitle().ToString());
		InSlateWindow->RequestDestroyWindow();
	}

	const double Start = FHostClock::RealSeconds();
	// Blocks the caller; each pump can tick windows, and nested modal windows opened meanwhile run
	// their own loop inside this one.
	while (!InSlateWindow->IsHostDestroyed())
	{
		FHostLoop::Pump();
		// The timeout is measured in real seconds from Start; once it is exceeded, destruction is
		// requested again on every pass until the window is gone.
		if (FHostClock::RealSeconds() - Start > FHostSlateModal::GetTimeoutSeconds())
		{
			UE_LOG(LogSlateApplication, Error, TEXT("Modal window '%s' was not closed in time; closing it."),
			       *InSlateWindow->GetTitle().ToString());
			InSlateWindow->RequestDestroyWindow();
		}
	}
	// Removed only after the wait, so a nested modal window opened during pumping is pushed above
	// this one and is removed before it.
	ModalStack.Remove(InSlateWindow);
	if (TSharedPtr<SWidget> Focused = GetKeyboardFocusedWidget())
	{
		// Focus inside the closed window goes nowhere, as when the window's owner is activated again.
		if (ContainsWidget(InSlateWindow, Focused.Get()))
		{
			// Focus is cleared only when it sits inside the closed window; focus elsewhere is
			// kept.
			ChangeKeyboardFocus(nullptr, EFocusCause::WindowActivate);
		}
	}
}

void FSlateApplication::OnWindowDestroyed(const TSharedRef<SWindow>& Window)
{
	Windows.Remove(Window);
	UpdateLoopTick();
	if (TSharedPtr<SWidget> Captor = GetMouseCaptor())
	{
		if (ContainsWidget(Window, Captor.Get()))
		{
			// The mouse capture is released only when the captor was inside the destroyed window.
			SetMouseCaptor(nullptr);
		}
	}
}

TSharedPtr<SWindow> FSlateApplication::FindWidgetWindow(TSharedRef<const SWidget> InWidget) const
{
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		if (ContainsWidget(Window, &InWidget.Get()))
		{
			return Window;
		}
	}
	return nullptr;
}

TSharedPtr<SWindow> FSlateApplication::GetActiveTopLevelWindow() const
{
	// A window takes the focus when it opens and hands it back when it closes.
	return Windows.IsEmpty() ? TSharedPtr<SWindow>() : TSharedPtr<SWindow>(Windows.Last());
}

TSharedPtr<SWindow> FSlateApplication::GetActiveModalWindow() const
{
	return ModalStack.IsEmpty() ? TSharedPtr<SWindow>() : TSharedPtr<SWindow>(ModalStack.Last());
}

bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause Cause)
{
	ChangeKeyboardFocus(OptionalWidgetToFocus, Cause);
	// Returns whether a widget was given, not whether the widget took the focus.
	return OptionalWidgetToFocus.IsValid();
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause Cause)
{
	ChangeKeyboardFocus(nullptr, Cause);
}

void FSlateApplication::Tick(float DeltaSeconds)
{
	LastDeltaTime = DeltaSeconds;
	// Windows may close while ticking, so tick a copy of the list.
	const TArray<TSharedRef<SWindow>> Open = Windows;
	for (const TSharedRef<SWindow>& Window : Open)
	{
		// Each window is laid out and ticked at its client size through a temporary FHostSlate.
		FHostSlate Surface(Window, Window->GetClientSizeInScreen());
		Surface.Tick(DeltaSeconds);
	}
}

void FSlateApplication::UpdateLoopTick()
{
	// A LoopTickHandle of 0 means no loop callback is registered.
	if (!Windows.IsEmpty() && LoopTickHandle == 0)
	{
		LoopTickHandle =
		    FHostLoop::AddTickCallback([](float DeltaSeconds) { FSlateApplication::Get().Tick(DeltaSeconds); });
	}
	else if (Windows.IsEmpty() && LoopTickHandle != 0)
	{
		FHostLoop::RemoveTickCallback(LoopTickHandle);
		LoopTickHandle = 0;
	}
}

void FSlateApplication::HostReset()
{
	// Emptying Windows directly bypasses OnWindowDestroyed, so the UpdateLoopTick call below is
	// what removes the loop callback.
	Windows.Empty();
	ModalStack.Empty();
	UpdateLoopTick();
	FHostSlateModal::ClearHandlers();
	FHostSlateModal::ResetCount();
	ResetInputState();
}
