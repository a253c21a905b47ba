#include "Application/SlateApplicationBase.h"
#include "HAL/PlatformTime.h"
#include "Input/Events.h"
#include "Widgets/SWidget.h"

namespace
{
	// Widgets are game-thread objects, so the state needs no lock.
	TWeakPtr<SWidget> GMouseCaptor;
	TWeakPtr<SWidget> GKeyboardFocus;
} // namespace

TSharedPtr<SWidget> FSlateApplicationBase::GetMouseCaptor()
{
	return GMouseCaptor.Pin();
}

void FSlateApplicationBase::SetMouseCaptor(const TSharedPtr<SWidget>& InWidget)
{
	GMouseCaptor = InWidget;
}

TSharedPtr<SWidget> FSlateApplicationBase::GetKeyboardFocusedWidget()
{
	return GKeyboardFocus.Pin();
}

void FSlateApplicationBase::SetKeyboardFocusedWidget(const TSharedPtr<SWidget>& InWidget)
{
	GKeyboardFocus = InWidget;
}

void FSlateApplicationBase::ChangeKeyboardFocus(const TSharedPtr<SWidget>& InWidget, EFocusCause Cause)
{
	TSharedPtr<SWidget> Old = GKeyboardFocus.Pin();
	if (Old == InWidget)
	{
		return;
	}
	// The new owner is recorded first so that a widget committing its text on focus loss sees where focus went.
	GKeyboardFocus = InWidget;
	if (Old)
	{
		Old->OnFocusLost(FFocusEvent(Cause));
	}
	if (InWidget && GKeyboardFocus.Pin() == InWidget)
	{
		InWidget->OnFocusReceived(InWidget->GetCachedGeometry(), FFocusEvent(Cause));
	}
}

bool FSlateApplicationBase::DoesWidgetHaveMouseCapture(const SWidget* Widget)
{
	TSharedPtr<SWidget> Captor = GMouseCaptor.Pin();
	return Captor.IsValid() && Captor.Get() == Widget;
}

double FSlateApplicationBase::GetCurrentTime()
{
	return FPlatformTime::Seconds();
}

void FSlateApplicationBase::ResetInputState()
{
	GMouseCaptor.Reset();
	GKeyboardFocus.Reset();
}
