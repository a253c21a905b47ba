#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"
#include "Types/SlateEnums.h"

class SWidget;

/** A widget's answer to an input event: handled or not, plus capture and focus requests. */
class FReply
{
public:
	/** The event was handled; routing stops. */
	static FReply Handled() { return FReply(true); }
	/** The event was not handled; it bubbles on to the parent. */
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

	/** Sends later mouse events to Widget until released. */
	FReply& CaptureMouse(TSharedRef<SWidget> Widget)
	{
		MouseCaptor = Widget;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		bReleaseMouseCapture = true;
		MouseCaptor.Reset();
		return *this;
	}
	/** Gives keyboard focus to Widget. */
	FReply& SetUserFocus(TSharedRef<SWidget> Widget, EFocusCause Cause = EFocusCause::SetDirectly)
	{
		FocusRecipient = Widget;
		return *this;
	}
	FReply& ClearUserFocus(bool bInAllUsers = false)
	{
		bReleaseUserFocus = true;
		return *this;
	}

	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
	const TSharedPtr<SWidget>& GetUserFocusRecipient() const { return FocusRecipient; }
	bool ShouldReleaseUserFocus() const { return bReleaseUserFocus; }

private:
	explicit FReply(bool bHandled) : bIsHandled(bHandled) {}

	TSharedPtr<SWidget> MouseCaptor;
	TSharedPtr<SWidget> FocusRecipient;
	bool bIsHandled = false;
	bool bReleaseMouseCapture = false;
	bool bReleaseUserFocus = false;
};

/** A widget's answer to a cursor query: a cursor shape, or unhandled to ask the parent. */
class FCursorReply
{
public:
	static FCursorReply Unhandled() { return FCursorReply(); }
	static FCursorReply Cursor(EMouseCursor::Type InCursor)
	{
		FCursorReply Reply;
		Reply.bHandled = true;
		Reply.MouseCursor = InCursor;
		return Reply;
	}
	bool IsEventHandled() const { return bHandled; }
	EMouseCursor::Type GetCursor() const { return MouseCursor; }

private:
	bool bHandled = false;
	EMouseCursor::Type MouseCursor = EMouseCursor::Default;
};
