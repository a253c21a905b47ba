// FHostSlate's input: hit testing, routing of mouse and key events, hover, capture, focus and cursors.

#include "Application/SlateApplicationBase.h"
#include "Host/HostSlate.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	enum EMouseKind : int32
	{
		Down,
		Up,
		Move,
		Wheel,
	};

	// Inherit and OnDemand count as not clipping, so only the other modes narrow the clip rect
	// handed to children.
	bool ClipsChildren(const SWidget& Widget)
	{
		const EWidgetClipping Clipping = Widget.GetClipping();
		return Clipping != EWidgetClipping::Inherit && Clipping != EWidgetClipping::OnDemand;
	}

	// Appends the node and then, per level, at most one child, the topmost one containing the
	// point, giving a root-to-deepest path; false when the node is hidden, hit-test invisible, or
	// the point lies outside it or the clip.
	bool CollectHit(const FArrangedWidget& Node, const FVector2D& Point, const FSlateRect& Clip,
	                TArray<FArrangedWidget>& Path)
	{
		const EVisibility Visibility = Node.Widget->GetVisibility();
		if (!Visibility.IsVisible() || Visibility == EVisibility::HitTestInvisible)
		{
			return false;
		}
		if (!Node.Geometry.IsUnderLocation(Point) || !Clip.ContainsPoint(Point))
		{
			return false;
		}
		Path.Add(Node);
		if (Visibility.AreChildrenHitTestVisible())
		{
			FArrangedChildren Children(EVisibility::Visible);
			Node.Widget->ArrangeChildren(Node.Geometry, Children);
			const FSlateRect ChildClip =
			    ClipsChildren(*Node.Widget) ? Clip.IntersectionWith(Node.Geometry.GetLayoutBoundingRect()) : Clip;
			// Later children are drawn on top, so they are hit first.
			for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
			{
				if (CollectHit(Children[Index], Point, ChildClip, Path))
				{
					break;
				}
			}
		}
		return true;
	}
} // namespace

TArray<FArrangedWidget> FHostSlate::HitPath(const FVector2D& Position)
{
	Layout();
	TArray<FArrangedWidget> Path;
	// The clip starts as the whole host surface, so a point outside 0 to Size misses everything
	// and the path is empty.
	CollectHit(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), Position, FSlateRect(FVector2D(0, 0), Size), Path);
	return Path;
}

// Applies a reply in a fixed order: release the old captor and tell it the capture was lost, then
// set any new captor, then move focus to the recipient or clear it.
void FHostSlate::ProcessReply(const FReply& Reply)
{
	if (Reply.ShouldReleaseMouse())
	{
		if (TSharedPtr<SWidget> Old = FSlateApplicationBase::GetMouseCaptor())
		{
			FSlateApplicationBase::SetMouseCaptor(nullptr);
			Old->OnMouseCaptureLost();
		}
	}
	if (Reply.GetMouseCaptor().IsValid())
	{
		FSlateApplicationBase::SetMouseCaptor(Reply.GetMouseCaptor());
	}
	if (Reply.GetUserFocusRecipient().IsValid())
	{
		SetFocus(Reply.GetUserFocusRecipient().ToSharedRef());
	}
	else if (Reply.ShouldReleaseUserFocus())
	{
		FSlateApplicationBase::ChangeKeyboardFocus(nullptr, EFocusCause::Cleared);
	}
}

// Widgets are compared through weak pointers: those hovered before but missing from the new path
// get OnMouseLeave, new ones get OnMouseEnter root first, and expired ones are skipped.
void FHostSlate::UpdateHover(const TArray<FArrangedWidget>& Path, const FPointerEvent& Event)
{
	TArray<TWeakPtr<SWidget>> Now;
	for (const FArrangedWidget& Node : Path)
	{
		Now.Add(TWeakPtr<SWidget>(Node.Widget));
	}
	for (const TWeakPtr<SWidget>& Old : Hovered)
	{
		TSharedPtr<SWidget> Widget = Old.Pin();
		if (Widget && !Now.Contains(Old))
		{
			Widget->OnMouseLeave(Event);
		}
	}
	for (const FArrangedWidget& Node : Path)
	{
		if (!Hovered.Contains(TWeakPtr<SWidget>(Node.Widget)))
		{
			Node.Widget->OnMouseEnter(Node.Geometry, Event);
		}
	}
	Hovered = Now;
}

FReply FHostSlate::RouteMouse(const FVector2D& Position, const FKey& Button, float WheelDelta, int32 Kind)
{
	// PressedButtons changes before the event is built, so a down event already lists its button
	// and an up event no longer does.
	if (Kind == Down)
	{
		PressedButtons.Add(Button);
	}
	else if (Kind == Up)
	{
		PressedButtons.Remove(Button);
	}
	// A negative X in LastPointer is treated as no earlier position; the previous position then
	// equals the current one, so the first event carries no movement.
	const FVector2D Last = LastPointer.X < 0 ? Position : LastPointer;
	LastPointer = Position;
	const FPointerEvent Event(Position, Last, PressedButtons, Kind == Wheel ? EKeys::MouseWheelAxis : Button,
	                          WheelDelta);
	auto Deliver = [&](const FArrangedWidget& Node) -> FReply
	{
		switch (Kind)
		{
		case Down:
			return Node.Widget->OnMouseButtonDown(Node.Geometry, Event);
		case Up:
			return Node.Widget->OnMouseButtonUp(Node.Geometry, Event);
		case Move:
			return Node.Widget->OnMouseMove(Node.Geometry, Event);
		default:
			return Node.Widget->OnMouseWheel(Node.Geometry, Event);
		}
	};

	const TArray<FArrangedWidget> Path = HitPath(Position);
	UpdateHover(Path, Event);

	// A widget holding the capture gets the pointer's events directly.
	const TArray<FArrangedWidget> CaptorPath = PathTo(FSlateApplicationBase::GetMouseCaptor().Get());
	// Hover is still updated from the hit path above, but wheel events skip the captor and go
	// through that path.
	if (!CaptorPath.IsEmpty() && Kind != Wheel)
	{
		const FReply Reply = Deliver(CaptorPath.Last());
		ProcessReply(Reply);
		return Reply;
	}

	// Disabled widgets (and everything under them) take no input; the event bubbles past them.
	TArray<bool> Enabled;
	// Each entry is its parent's entry AND its own IsEnabled. Example: root enabled, panel
	// disabled, button enabled gives true, false, true becoming false.
	for (int32 Index = 0; Index < Path.Num(); ++Index)
	{
		Enabled.Add((Index == 0 || Enabled[Index - 1]) && Path[Index].Widget->IsEnabled());
	}
	if (Kind == Down)
	{
		// Focus goes to the deepest enabled focusable widget pressed, or nowhere.
		TSharedPtr<SWidget> Focus;
		for (int32 Index = Path.Num() - 1; Index >= 0 && !Focus; --Index)
		{
			if (Enabled[Index] && Path[Index].Widget->SupportsKeyboardFocus())
			{
				Focus = Path[Index].Widget;
			}
		}
		// Called even when nothing qualifies, so pressing empty space clears focus with cause
		// Mouse.
		FSlateApplicationBase::ChangeKeyboardFocus(Focus, EFocusCause::Mouse);
	}

	// Deepest first; the first handled reply is applied and returned, and widgets not themselves
	// hit-test visible are passed over too.
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (!Enabled[Index] || !Path[Index].Widget->GetVisibility().IsHitTestVisible())
		{
			continue;
		}
		const FReply Reply = Deliver(Path[Index]);
		if (Reply.IsEventHandled())
		{
			ProcessReply(Reply);
			return Reply;
		}
	}
	return FReply::Unhandled();
}

bool FHostSlate::Click(const TSharedRef<SWidget>& Widget)
{
	FGeometry Geometry;
	if (!GetGeometry(Widget, Geometry))
	{
		return false;
	}
	// Clicks the centre of the layout bounds, so a widget drawn over that point gets the click;
	// false when this host has no geometry for the widget.
	return ClickAt(Geometry.GetLayoutBoundingRect().GetCenter());
}

bool FHostSlate::ClickText(const FString& Text)
{
	TSharedPtr<STextBlock> Block = FindText(Text);
	return Block && Click(Block.ToSharedRef());
}

// The move updates hover first; the result reflects only whether the release was handled.
bool FHostSlate::ClickAt(const FVector2D& Position, const FKey& Button)
{
	MouseMove(Position);
	MouseDown(Position, Button);
	return MouseUp(Position, Button).IsEventHandled();
}

FReply FHostSlate::MouseDown(const FVector2D& Position, const FKey& Button)
{
	return RouteMouse(Position, Button, 0, Down);
}

FReply FHostSlate::MouseUp(const FVector2D& Position, const FKey& Button)
{
	return RouteMouse(Position, Button, 0, Up);
}

FReply FHostSlate::MouseMove(const FVector2D& Position)
{
	return RouteMouse(Position, FKey(), 0, Move);
}

FReply FHostSlate::Scroll(const FVector2D& Position, float WheelDelta)
{
	return RouteMouse(Position, FKey(), WheelDelta, Wheel);
}

void FHostSlate::Drag(const FVector2D& From, const FVector2D& To, int32 Steps, const FKey& Button)
{
	MouseMove(From);
	MouseDown(From, Button);
	// At least one step. Example: From (0,0), To (100,0), Steps 4 moves through x = 25, 50, 75 and
	// 100, then releases at To.
	Steps = FMath::Max(1, Steps);
	for (int32 Step = 1; Step <= Steps; ++Step)
	{
		MouseMove(From + (To - From) * (double(Step) / Steps));
	}
	MouseUp(To, Button);
}

// Asks the captor first, then the hit path deepest first; the first handled reply picks the
// cursor, else Default. The event has no movement and no effecting button.
EMouseCursor::Type FHostSlate::QueryCursor(const FVector2D& Position)
{
	const FPointerEvent Event(Position, Position, PressedButtons, FKey(), 0);
	const TArray<FArrangedWidget> CaptorPath = PathTo(FSlateApplicationBase::GetMouseCaptor().Get());
	if (!CaptorPath.IsEmpty())
	{
		const FCursorReply Reply = CaptorPath.Last().Widget->OnCursorQuery(CaptorPath.Last().Geometry, Event);
		if (Reply.IsEventHandled())
		{
			return Reply.GetCursor();
		}
	}
	const TArray<FArrangedWidget> Path = HitPath(Position);
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		const FCursorReply Reply = Path[Index].Widget->OnCursorQuery(Path[Index].Geometry, Event);
		if (Reply.IsEventHandled())
		{
			return Reply.GetCursor();
		}
	}
	return EMouseCursor::Default;
}

void FHostSlate::SetFocus(const TSharedRef<SWidget>& Widget)
{
	// Lay out first so that the widget receives focus with its current geometry.
	Layout();
	FSlateApplicationBase::ChangeKeyboardFocus(Widget, EFocusCause::SetDirectly);
}

// Clears focus with cause Mouse, as a press on empty space does, whereas ClearFocus uses Cleared.
void FHostSlate::MoveFocusAway()
{
	FSlateApplicationBase::ChangeKeyboardFocus(nullptr, EFocusCause::Mouse);
}

void FHostSlate::ClearFocus()
{
	FSlateApplicationBase::ChangeKeyboardFocus(nullptr, EFocusCause::Cleared);
}

// Focus comes from clicking the widget; if the click does not focus it, nothing is typed and the
// result is false.
bool FHostSlate::TypeInto(const TSharedRef<SWidget>& Widget, const FString& Text)
{
	Click(Widget);
	return Widget->HasKeyboardFocus() && TypeText(Text);
}

// Each character is its own OnKeyChar event. The path is computed once, so focus moved by a reply
// does not redirect later characters; true only if every character was handled.
bool FHostSlate::TypeText(const FString& Text)
{
	const TArray<FArrangedWidget> Path = PathTo(FSlateApplicationBase::GetKeyboardFocusedWidget().Get());
	if (Path.IsEmpty())
	{
		return false;
	}
	bool bAllHandled = true;
	for (int32 Char = 0; Char < Text.Len(); ++Char)
	{
		bool bHandled = false;
		// Key events bubble from the focused widget up to the first that handles them.
		for (int32 Index = Path.Num() - 1; Index >= 0 && !bHandled; --Index)
		{
			const FReply Reply = Path[Index].Widget->OnKeyChar(Path[Index].Geometry, FCharacterEvent(Text[Char]));
			bHandled = Reply.IsEventHandled();
			if (bHandled)
			{
				ProcessReply(Reply);
			}
		}
		bAllHandled = bAllHandled && bHandled;
	}
	return bAllHandled;
}

bool FHostSlate::PressKey(const FKey& Key)
{
	const TArray<FArrangedWidget> Path = PathTo(FSlateApplicationBase::GetKeyboardFocusedWidget().Get());
	bool bHandled = false;
	for (int32 Index = Path.Num() - 1; Index >= 0 && !bHandled; --Index)
	{
		const FReply Reply = Path[Index].Widget->OnKeyDown(Path[Index].Geometry, FKeyEvent(Key));
		bHandled = Reply.IsEventHandled();
		if (bHandled)
		{
			ProcessReply(Reply);
		}
	}
	// Key up bubbles separately until handled; the result reports only the key down.
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (Path[Index].Widget->OnKeyUp(Path[Index].Geometry, FKeyEvent(Key)).IsEventHandled())
		{
			break;
		}
	}
	return bHandled;
}
