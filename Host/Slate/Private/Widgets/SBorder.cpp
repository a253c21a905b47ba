/*
 * Implements a single-slot container that paints an optional brush behind its content and hands
 * four mouse events to optional delegates. Construct copies the arguments, OnPaint draws the box
 * and then the content on the same layer, and the desired size is the base size times
 * DesiredSizeScale.
 */
#include "Widgets/Layout/SBorder.h"
#include "Styling/AppStyle.h"

SBorder::SBorder() = default;

void SBorder::Construct(const FArguments& InArgs)
{
	// With bUseDefaultBorderImage the BorderImage argument is ignored and the style's Border brush
	// is used.
	BorderImage = InArgs._bUseDefaultBorderImage ? TAttribute<const FSlateBrush*>(FAppStyle::GetBrush(TEXT("Border")))
	                                             : InArgs._BorderImage;
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	ForegroundColor = InArgs._ForegroundColor;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	DesiredSizeScale = InArgs._DesiredSizeScale;
	ShowDisabledEffect = InArgs._ShowEffectWhenDisabled;
	MouseButtonDownHandler = InArgs._OnMouseButtonDown;
	MouseButtonUpHandler = InArgs._OnMouseButtonUp;
	MouseMoveHandler = InArgs._OnMouseMove;
	MouseDoubleClickHandler = InArgs._OnMouseDoubleClick;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

FReply SBorder::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Without a bound delegate the event is unhandled, so it bubbles on to the parent.
	return MouseButtonDownHandler.IsBound() ? MouseButtonDownHandler.Execute(MyGeometry, MouseEvent)
	                                        : FReply::Unhandled();
}

FReply SBorder::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return MouseButtonUpHandler.IsBound() ? MouseButtonUpHandler.Execute(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SBorder::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return MouseMoveHandler.IsBound() ? MouseMoveHandler.Execute(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SBorder::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return MouseDoubleClickHandler.IsBound() ? MouseDoubleClickHandler.Execute(MyGeometry, MouseEvent)
	                                         : FReply::Unhandled();
}

FVector2D SBorder::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	// Example: a base desired size of 50 by 20 with a scale of (2, 0.5) gives 100 by 10.
	return SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier) * DesiredSizeScale.Get();
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
	const FSlateBrush* Brush = GetBorderImage();
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	// A null brush, or one set to draw nothing, skips the box but still paints the content.
	if (Brush && Brush->DrawAs != ESlateBrushDrawType::NoDrawType)
	{
		// The background colour is resolved against the inherited foreground and then multiplied
		// by the inherited tint.
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() *
		                          BorderBackgroundColor.Get().GetColor(InWidgetStyle.GetForegroundColor());
		// ShowDisabledEffect counts as true when unset, so a disabled border gets the disabled
		// effect unless told otherwise.
		const ESlateDrawEffect Effect =
		    (!bEnabled && ShowDisabledEffect.Get(true)) ? ESlateDrawEffect::DisabledEffect : ESlateDrawEffect::None;
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush, Effect, Tint);
	}
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
	                                bParentEnabled);
}
