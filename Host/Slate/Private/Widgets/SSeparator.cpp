/*
 * Draws one line of Thickness, horizontal or vertical, centred across its slot and tinted by
 * ColorAndOpacity. The desired size is a Thickness square, so the line's length comes from the
 * space the parent gives it.
 */
#include "Widgets/Layout/SSeparator.h"
#include "Styling/AppStyle.h"

void SSeparator::Construct(const FArguments& InArgs)
{
	// Without an explicit brush the style's "WhiteBrush" is used.
	Image = InArgs._SeparatorImage ? InArgs._SeparatorImage : FAppStyle::GetBrush(TEXT("WhiteBrush"));
	Orientation = InArgs._Orientation;
	Thickness = InArgs._Thickness;
	ColorAndOpacity = InArgs._ColorAndOpacity;
}

FVector2D SSeparator::ComputeDesiredSize(float) const
{
	return FVector2D(Thickness, Thickness);
}

int32 SSeparator::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	// The line is centred across the slot.
	const FVector2D LineSize =
	    Orientation == Orient_Horizontal ? FVector2D(Size.X, Thickness) : FVector2D(Thickness, Size.Y);
	// Example: a horizontal line of thickness 2 in a slot 10 high is drawn at y = 4.
	const FVector2D Offset = Orientation == Orient_Horizontal ? FVector2D(0, (Size.Y - Thickness) * 0.5)
	                                                          : FVector2D((Size.X - Thickness) * 0.5, 0);
	const FLinearColor Tint =
	    InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.Get().GetColor(InWidgetStyle.GetForegroundColor());
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(LineSize, Offset), Image,
	                           ESlateDrawEffect::None, Tint);
	// Returns the same layer it drew on.
	return LayerId;
}
