/*
 * Implements a push button: a left press marks it pressed and captures the mouse, and the
 * following release over the button runs OnClicked. The enabled, pressed and hovered states choose
 * the brush, the padding and the foreground colour the content is painted with. Content is the
 * given widget or, when Text is set, a text block built here instead.
 */
#include "Widgets/Input/SButton.h"
#include "Styling/AppStyle.h"
#include "Widgets/Text/STextBlock.h"

SButton::SButton() = default;

void SButton::Construct(const FArguments& InArgs)
{
	SetButtonStyle(InArgs._ButtonStyle);
	ContentPadding = InArgs._ContentPadding;
	ButtonColorAndOpacity = InArgs._ButtonColorAndOpacity;
	DesiredSizeScale = InArgs._DesiredSizeScale;
	OnClicked = InArgs._OnClicked;
	OnPressed = InArgs._OnPressed;
	OnReleased = InArgs._OnReleased;
	OnHovered = InArgs._OnHovered;
	OnUnhovered = InArgs._OnUnhovered;
	bIsFocusable = InArgs._IsFocusable;
	// An unset ForegroundColor argument leaves the member's existing value in place.
	if (InArgs._ForegroundColor.IsSet())
	{
		ForegroundColor = InArgs._ForegroundColor;
	}

	TSharedRef<SWidget> Content = InArgs._Content.Widget;
	if (InArgs._Text.IsSet())
	{
		// A text button: the label is a text block in the button's text style.
		STextBlock::FArguments TextArgs;
		TextArgs.Text(InArgs._Text);
		// A null TextStyle leaves the text block with its own default style.
		if (InArgs._TextStyle)
		{
			TextArgs.TextStyle(InArgs._TextStyle);
		}
		Content = MakeTDecl<STextBlock>("STextBlock", __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs()) <<=
		    TextArgs;
	}
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign)[Content];
	// The padding follows the pressed state and the content padding, so it is read at every pass.
	ChildSlot.SetPadding(TAttribute<FMargin>::CreateLambda([this]() { return GetCombinedPadding(); }));
}

void SButton::SetButtonStyle(const FButtonStyle* InStyle)
{
	// A null style falls back to the app style's Button style.
	Style = InStyle ? InStyle : &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button"));
}

FMargin SButton::GetCombinedPadding() const
{
	// Example: with ContentPadding unset the base is 0, plus NormalPadding; while pressed
	// PressedPadding is added instead, so the content can shift on press.
	return ContentPadding.Get(FMargin(0)) + (bIsPressed ? Style->PressedPadding : Style->NormalPadding);
}

const FSlateBrush* SButton::GetBorderImage() const
{
	if (!IsEnabledInTree())
	{
		return &Style->Disabled;
	}
	if (bIsPressed)
	{
		return &Style->Pressed;
	}
	return IsHovered() ? &Style->Hovered : &Style->Normal;
}

FReply SButton::SimulateClick()
{
	// An unbound OnClicked still counts as handled.
	return OnClicked.IsBound() ? OnClicked.Execute() : FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// Disabled buttons and other mouse buttons leave the event unhandled so it bubbles on. The
	// capture makes the release come back here even after the pointer has moved off.
	if (!IsEnabled() || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bIsPressed = true;
	OnPressed.ExecuteIfBound();
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SButton::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// A double click acts as another press.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	// Any left release is handled and releases capture, even with no press before it; an unhandled
	// OnClicked reply is turned into Handled too, so a left release never bubbles.
	const bool bWasPressed = bIsPressed;
	bIsPressed = false;
	FReply Reply = FReply::Handled();
	if (bWasPressed)
	{
		OnReleased.ExecuteIfBound();
		// A click completes only when the release happens over the button.
		if (IsEnabled() && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()) && OnClicked.IsBound())
		{
			Reply = OnClicked.Execute();
		}
	}
	if (!Reply.IsEventHandled())
	{
		Reply = FReply::Handled();
	}
	return Reply.ReleaseMouseCapture();
}

void SButton::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SCompoundWidget::OnMouseEnter(MyGeometry, MouseEvent);
	OnHovered.ExecuteIfBound();
}

void SButton::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SCompoundWidget::OnMouseLeave(MouseEvent);
	OnUnhovered.ExecuteIfBound();
}

void SButton::OnMouseCaptureLost()
{
	// Clearing the flag means a release after the capture was lost does not click.
	bIsPressed = false;
}

FVector2D SButton::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	// An unset scale counts as (1, 1).
	return SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier) * DesiredSizeScale.Get(FVector2D(1, 1));
}

int32 SButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	// Disabled takes precedence over pressed, and pressed over hovered.
	const FSlateBrush* Brush = !bEnabled     ? &Style->Disabled
	                           : bIsPressed  ? &Style->Pressed
	                           : IsHovered() ? &Style->Hovered
	                                         : &Style->Normal;
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() *
	                          ButtonColorAndOpacity.Get().GetColor(InWidgetStyle.GetForegroundColor());
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
	                           ESlateDrawEffect::None, Tint);

	const FSlateColor& StateForeground = !bEnabled     ? Style->DisabledForeground
	                                     : bIsPressed  ? Style->PressedForeground
	                                     : IsHovered() ? Style->HoveredForeground
	                                                   : Style->NormalForeground;
	FWidgetStyle ContentStyle = InWidgetStyle;
	// The state's foreground is resolved against the inherited one and handed to the content, so
	// text follows the button state.
	ContentStyle.SetForegroundColor(StateForeground.GetColor(InWidgetStyle.GetForegroundColor()));
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, ContentStyle,
	                                bParentEnabled);
}
