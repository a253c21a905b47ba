#pragma once

#include "Application/SlateApplicationBase.h"
#include "CoreMinimal.h"
#include "Widgets/SWindow.h"

/**
 * The application: the open windows, modal windows and keyboard focus. A modal window runs a
 * nested loop until it is closed; in Host the loop first runs the next handler scripted with
 * FHostSlateModal (which clicks inside the window), then pumps the editor loop. While windows are
 * open, each pump of the editor loop lays them out and ticks their widgets.
 */
class FSlateApplication : public FSlateApplicationBase
{
public:
	static FSlateApplication& Get();
	/** Always true in Host: the application exists from first use. */
	static bool IsInitialized() { return true; }

	/** Opens a window. */
	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true);
	/** Opens a window modally and returns once it has been closed. */
	void AddModalWindow(TSharedRef<SWindow> InSlateWindow, const TSharedPtr<const SWidget> InParentWidget,
	                    bool bSlowTaskWindow = false);
	/** The open window whose content holds Widget, or null. */
	TSharedPtr<SWindow> FindWidgetWindow(TSharedRef<const SWidget> InWidget) const;
	/** The window the user works in: in Host the one opened last that is still open, or null. */
	TSharedPtr<SWindow> GetActiveTopLevelWindow() const;
	/** The innermost modal window open, or null. */
	TSharedPtr<SWindow> GetActiveModalWindow() const;
	/** The open windows, oldest first. */
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return Windows; }
	TArray<TSharedRef<SWindow>> GetInteractiveTopLevelWindows() const { return Windows; }
	/** Closes a window (as SWindow::RequestDestroyWindow does). */
	void RequestDestroyWindow(TSharedRef<SWindow> InWindowToDestroy) { InWindowToDestroy->RequestDestroyWindow(); }
	void DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy) { WindowToDestroy->RequestDestroyWindow(); }

	bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus,
	                      EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	bool HasAnyMouseCaptor() const { return GetMouseCaptor().IsValid(); }
	void ReleaseAllPointerCapture() { SetMouseCaptor(nullptr); }
	float GetDeltaTime() const { return LastDeltaTime; }

	/** Lays out and ticks every open window at its client size. */
	void Tick(float DeltaSeconds = 1.f / 60.f);

	/** Host: forgets windows, modal scripts and input state (for test isolation). */
	void HostReset();

private:
	FSlateApplication();
	void OnWindowDestroyed(const TSharedRef<SWindow>& Window);

	/** Ticks open windows from the editor loop while any is open. */
	void UpdateLoopTick();

	TArray<TSharedRef<SWindow>> Windows;
	TArray<TSharedRef<SWindow>> ModalStack;
	float LastDeltaTime = 0.f;
	uint64 LoopTickHandle = 0;
};
