#include "Host/HostSlate.h"
#include "Application/SlateApplicationBase.h"
#include "Host/HostSlateRenderer.h"
#include "Widgets/Input/SButton.h"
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

	bool ClipsChildren(const SWidget& Widget)
	{
		const EWidgetClipping Clipping = Widget.GetClipping();
		return Clipping != EWidgetClipping::Inherit && Clipping != EWidgetClipping::OnDemand;
	}

	/** Visits drawn widgets depth first, parents before children, with the clip in force for each. */
	template <typename FuncType> void Walk(const FArrangedWidget& Node, const FSlateRect& Clip, FuncType&& Visit)
	{
		if (!Node.Widget->GetVisibility().IsVisible())
		{
			return;
		}
		Visit(Node, Clip);
		FArrangedChildren Children(EVisibility::Visible);
		Node.Widget->ArrangeChildren(Node.Geometry, Children);
		const FSlateRect ChildClip =
		    ClipsChildren(*Node.Widget) ? Clip.IntersectionWith(Node.Geometry.GetLayoutBoundingRect()) : Clip;
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			Walk(Children[Index], ChildClip, Visit);
		}
	}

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

	bool CollectPathTo(const FArrangedWidget& Node, const SWidget* Target, TArray<FArrangedWidget>& Path)
	{
		if (!Node.Widget->GetVisibility().IsVisible())
		{
			return false;
		}
		Path.Add(Node);
		if (&Node.Widget.Get() == Target)
		{
			return true;
		}
		FArrangedChildren Children(EVisibility::Visible);
		Node.Widget->ArrangeChildren(Node.Geometry, Children);
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			if (CollectPathTo(Children[Index], Target, Path))
			{
				return true;
			}
		}
		Path.Pop();
		return false;
	}
} // namespace

FHostSlate::FHostSlate(TSharedRef<SWidget> InRoot, const FVector2D& InSize) : Root(InRoot), Size(InSize) {}

FHostSlate::~FHostSlate() = default;

void FHostSlate::Layout()
{
	const FArrangedWidget RootNode(Root, FGeometry::MakeRoot(Size));
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		Root->SlatePrepass(1.f);
		Walk(RootNode, FSlateRect(FVector2D(0, 0), Size),
		     [](const FArrangedWidget& Node, const FSlateRect&) { Node.Widget->HostSetCachedGeometry(Node.Geometry); });
	}
}

TArray<FArrangedWidget> FHostSlate::GetArrangedWidgets()
{
	Layout();
	TArray<FArrangedWidget> Result;
	Walk(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), FSlateRect(FVector2D(0, 0), Size),
	     [&Result](const FArrangedWidget& Node, const FSlateRect&) { Result.Add(Node); });
	return Result;
}

bool FHostSlate::GetGeometry(const TSharedRef<SWidget>& Widget, FGeometry& OutGeometry)
{
	for (const FArrangedWidget& Arranged : GetArrangedWidgets())
	{
		if (&Arranged.Widget.Get() == &Widget.Get())
		{
			OutGeometry = Arranged.Geometry;
			return true;
		}
	}
	return false;
}

FSlateRect FHostSlate::GetRect(const TSharedRef<SWidget>& Widget)
{
	FGeometry Geometry;
	return GetGeometry(Widget, Geometry) ? Geometry.GetLayoutBoundingRect() : FSlateRect(0, 0, 0, 0);
}

TArray<TSharedRef<SWidget>> FHostSlate::FindWidgetsByType(const FString& TypeName)
{
	TArray<TSharedRef<SWidget>> Result;
	for (const FArrangedWidget& Arranged : GetArrangedWidgets())
	{
		if (Arranged.Widget->GetTypeAsString().Equals(TypeName, ESearchCase::CaseSensitive))
		{
			Result.Add(Arranged.Widget);
		}
	}
	return Result;
}

TSharedPtr<SWidget> FHostSlate::FindWidgetByType(const FString& TypeName, int32 Index)
{
	TArray<TSharedRef<SWidget>> All = FindWidgetsByType(TypeName);
	return All.IsValidIndex(Index) ? TSharedPtr<SWidget>(All[Index]) : TSharedPtr<SWidget>();
}

TSharedPtr<STextBlock> FHostSlate::FindText(const FString& Text, int32 Index)
{
	for (const TSharedRef<STextBlock>& Block : FindWidgets<STextBlock>())
	{
		if (Block->GetText().ToString().Equals(Text, ESearchCase::CaseSensitive) && Index-- == 0)
		{
			return Block;
		}
	}
	return nullptr;
}

TSharedPtr<STextBlock> FHostSlate::FindTextContaining(const FString& Part)
{
	for (const TSharedRef<STextBlock>& Block : FindWidgets<STextBlock>())
	{
		if (Block->GetText().ToString().Contains(Part, ESearchCase::CaseSensitive))
		{
			return Block;
		}
	}
	return nullptr;
}

TSharedPtr<SButton> FHostSlate::FindButtonWithText(const FString& Text)
{
	TSharedPtr<STextBlock> Block = FindText(Text);
	if (!Block)
	{
		return nullptr;
	}
	TArray<FArrangedWidget> Path = PathTo(Block.Get());
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (std::shared_ptr<SButton> Button = std::dynamic_pointer_cast<SButton>(Path[Index].Widget.GetStd()))
		{
			return TSharedPtr<SButton>(SharedPointerInternals::FFromStd(), Button);
		}
	}
	return nullptr;
}

TArray<FString> FHostSlate::GetAllTexts()
{
	TArray<FString> Result;
	for (const TSharedRef<STextBlock>& Block : FindWidgets<STextBlock>())
	{
		Result.Add(Block->GetText().ToString());
	}
	return Result;
}

TArray<FArrangedWidget> FHostSlate::HitPath(const FVector2D& Position)
{
	Layout();
	TArray<FArrangedWidget> Path;
	CollectHit(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), Position, FSlateRect(FVector2D(0, 0), Size), Path);
	return Path;
}

TArray<FArrangedWidget> FHostSlate::PathTo(const SWidget* Widget)
{
	TArray<FArrangedWidget> Path;
	if (Widget)
	{
		Layout();
		CollectPathTo(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), Widget, Path);
	}
	return Path;
}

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
		FSlateApplicationBase::SetKeyboardFocusedWidget(nullptr);
	}
}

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
	if (Kind == Down)
	{
		PressedButtons.Add(Button);
	}
	else if (Kind == Up)
	{
		PressedButtons.Remove(Button);
	}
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
	if (!CaptorPath.IsEmpty() && Kind != Wheel)
	{
		const FReply Reply = Deliver(CaptorPath.Last());
		ProcessReply(Reply);
		return Reply;
	}

	if (Kind == Down)
	{
		// Focus goes to the deepest focusable widget pressed, or nowhere.
		TSharedPtr<SWidget> Focus;
		for (int32 Index = Path.Num() - 1; Index >= 0 && !Focus; --Index)
		{
			if (Path[Index].Widget->SupportsKeyboardFocus())
			{
				Focus = Path[Index].Widget;
			}
		}
		FSlateApplicationBase::SetKeyboardFocusedWidget(Focus);
	}

	// Disabled widgets (and everything under them) take no input; the event bubbles past them.
	TArray<bool> Enabled;
	for (int32 Index = 0; Index < Path.Num(); ++Index)
	{
		Enabled.Add((Index == 0 || Enabled[Index - 1]) && Path[Index].Widget->IsEnabled());
	}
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
	return ClickAt(Geometry.GetLayoutBoundingRect().GetCenter());
}

bool FHostSlate::ClickText(const FString& Text)
{
	TSharedPtr<STextBlock> Block = FindText(Text);
	return Block && Click(Block.ToSharedRef());
}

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
	Steps = FMath::Max(1, Steps);
	for (int32 Step = 1; Step <= Steps; ++Step)
	{
		MouseMove(From + (To - From) * (double(Step) / Steps));
	}
	MouseUp(To, Button);
}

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
	TSharedPtr<SWidget> Old = FSlateApplicationBase::GetKeyboardFocusedWidget();
	if (Old.Get() == &Widget.Get())
	{
		return;
	}
	FSlateApplicationBase::SetKeyboardFocusedWidget(Widget);
	if (Old)
	{
		Old->OnFocusLost(FFocusEvent(EFocusCause::SetDirectly));
	}
	const TArray<FArrangedWidget> Path = PathTo(&Widget.Get());
	Widget->OnFocusReceived(Path.IsEmpty() ? Widget->GetCachedGeometry() : Path.Last().Geometry,
	                        FFocusEvent(EFocusCause::SetDirectly));
}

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
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (Path[Index].Widget->OnKeyUp(Path[Index].Geometry, FKeyEvent(Key)).IsEventHandled())
		{
			break;
		}
	}
	return bHandled;
}

void FHostSlate::Tick(float DeltaSeconds)
{
	Layout();
	const double Now = FSlateApplicationBase::GetCurrentTime();
	Walk(FArrangedWidget(Root, FGeometry::MakeRoot(Size)), FSlateRect(FVector2D(0, 0), Size),
	     [Now, DeltaSeconds](const FArrangedWidget& Node, const FSlateRect&)
	     {
		     Node.Widget->HostSetCachedGeometry(Node.Geometry);
		     if (Node.Widget->GetCanTick())
		     {
			     Node.Widget->Tick(Node.Geometry, Now, DeltaSeconds);
		     }
	     });
}

FHostSlateImage FHostSlate::Paint(const FColor& Background)
{
	Layout();
	FSlateWindowElementList Elements(Size);
	const FGeometry RootGeometry = FGeometry::MakeRoot(Size);
	Root->Paint(FPaintArgs(FSlateApplicationBase::GetCurrentTime(), 0.f), RootGeometry,
	            RootGeometry.GetLayoutBoundingRect(), Elements, 0, FWidgetStyle(), true);
	return FHostSlateRenderer::Render(Elements, int32(Size.X), int32(Size.Y), Background);
}

bool FHostSlate::PaintToPng(const FString& Path, const FColor& Background)
{
	return Paint(Background).SavePng(Path);
}

FColor FHostSlate::GetPixel(int32 X, int32 Y)
{
	return Paint().GetPixel(X, Y);
}
