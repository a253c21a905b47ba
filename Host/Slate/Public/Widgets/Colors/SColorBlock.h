/*
 * Declares a leaf widget that paints a single linear colour as a swatch. Its colour, size and
 * corner radius are Slate attributes, so a bound value is read again each time it is asked for.
 * The desired size at layout is simply the current Size.
 */
#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** A swatch filled with a colour (linear), at a given size; presses go to OnMouseButtonDown. */
class SColorBlock : public SLeafWidget
{
public:
	/* With nothing set, the swatch is a white 16 by 16 square with square corners. */
	SLATE_BEGIN_ARGS(SColorBlock) : _Color(FLinearColor::White), _Size(FVector2D(16, 16)), _CornerRadius(0.f) {}
	SLATE_ATTRIBUTE(FLinearColor, Color)
	SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_ATTRIBUTE(float, CornerRadius)
	SLATE_EVENT(FPointerEventHandler, OnMouseButtonDown)
	SLATE_END_ARGS()

	SColorBlock();
	void Construct(const FArguments& InArgs);

	/** The colour now (re-read from its binding). */
	FLinearColor GetColor() const { return Color.Get(); }
	/* Replaces the attribute entirely, so a binding given here takes the place of any earlier
	   fixed colour or binding. */
	void SetColor(const TAttribute<FLinearColor>& InColor) { Color = InColor; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	/* The layout scale is ignored; the desired size is whatever Size yields at that moment. */
	virtual FVector2D ComputeDesiredSize(float) const override { return Size.Get(); }
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	TAttribute<FLinearColor> Color;
	TAttribute<FVector2D> Size;
	TAttribute<float> CornerRadius;
	FPointerEventHandler MouseButtonDownHandler;
};
