#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

/** The input state widgets ask about: which widget holds the mouse capture and which has keyboard focus. */
class FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase() = default;

	/** The widget that receives mouse events while it holds the capture, or null. */
	static TSharedPtr<SWidget> GetMouseCaptor();
	static void SetMouseCaptor(const TSharedPtr<SWidget>& InWidget);
	/** The widget with keyboard focus, or null. */
	static TSharedPtr<SWidget> GetKeyboardFocusedWidget();
	static void SetKeyboardFocusedWidget(const TSharedPtr<SWidget>& InWidget);
	/** Moves keyboard focus to InWidget (or nowhere), telling the widget that loses it and the one that gets it. */
	static void ChangeKeyboardFocus(const TSharedPtr<SWidget>& InWidget, EFocusCause Cause);
	/** Whether Widget holds the mouse capture. */
	static bool DoesWidgetHaveMouseCapture(const SWidget* Widget);
	/** Seconds since Host's clock started; the time widgets are ticked and painted with. */
	static double GetCurrentTime();
	/** Forgets capture and focus (for test isolation). */
	static void ResetInputState();
};
