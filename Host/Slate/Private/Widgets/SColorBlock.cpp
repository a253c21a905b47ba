/*
 * Implements a swatch that paints one rounded box in its colour and passes mouse presses to an
 * optional delegate, leaving them unhandled when none is bound.
 */
#include "Widgets/Colors/SColorBlock.h"
#include "Brushes/SlateRoundedBoxBrush.h"

SColorBlock::SColorBlock() = default;

void SColorBlock::Construct(const FArguments& InArgs)
{
	Color = InArgs._Color;
	Size = InArgs._Size;
	CornerRadius = InArgs._CornerRadius;
	MouseButtonDownHandler = InArgs._OnMouseButtonDown;
}

FReply SColorBlock::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return MouseButtonDownHandler.IsBound() ? MouseButtonDownHandler.Execute(MyGeometry, MouseEvent)
	                                        : FReply::Unhandled();
}

int32 SColorBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                           FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                           bool bParentEnabled) const
{
	// The brush carries the colour; the painter writes linear colours as sRGB bytes.
	const FSlateRoundedBoxBrush Swatch(Color.Get(), CornerRadius.Get(0.f));
	// Fills the whole allotted geometry; an unset CornerRadius gives square corners, and a
	// disabled block gets the disabled effect.
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Swatch,
	                           ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None
	                                                           : ESlateDrawEffect::DisabledEffect,
	                           InWidgetStyle.GetColorAndOpacityTint());
	// No children are painted, so the layer returned is the one drawn on.
	return LayerId;
}
