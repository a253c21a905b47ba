/*
 * Leaf widget that draws a line of fixed thickness across its slot, horizontal unless told
 * otherwise, with an optional brush and a tint attribute. Having no children, its size and
 * painting rest only on its four private fields.
 */
#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** A thin line across its slot. */
class SSeparator : public SLeafWidget
{
public:
	/* Defaults: no brush, horizontal, 1 unit thick, and an opaque tint given as FColor bytes and
	   turned into FLinearColor. */
	SLATE_BEGIN_ARGS(SSeparator)
	    : _SeparatorImage(nullptr), _Orientation(Orient_Horizontal), _Thickness(1.f),
	      _ColorAndOpacity(FLinearColor(FColor(0x38, 0x38, 0x38)))
	{
	}
	SLATE_ARGUMENT(const FSlateBrush*, SeparatorImage)
	SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_ARGUMENT(float, Thickness)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	const FSlateBrush* Image = nullptr;
	EOrientation Orientation = Orient_Horizontal;
	float Thickness = 1.f;
	/* An attribute, so the tint may be bound and re-read at paint time. */
	TAttribute<FSlateColor> ColorAndOpacity;
};
