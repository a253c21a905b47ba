#include "Application/SlateApplicationBase.h"
#include "HAL/PlatformTime.h"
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
