/*
 * Draws one brush as a widget. Construct copies the arguments into attributes, and
 * ComputeDesiredSize reports the size override or else the brush's image size. OnPaint emits a
 * single box element tinted by the inherited style and the widget's own colour. A mouse press goes
 * to the bound handler, or is left unhandled when none is bound.
 */
#include "Widgets/Images/SImage.h"

void SImage::Construct(const FArguments& InArgs)
{
	Image = InArgs._Image;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	DesiredSizeOverride = InArgs._DesiredSizeOverride;
	OnMouseButtonDownHandler = InArgs._OnMouseButtonDown;
}

FReply SImage::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return OnMouseButtonDownHandler.IsBound() ? OnMouseButtonDownHandler.Execute(MyGeometry, MouseEvent)
	                                          : FReply::Unhandled();
}

FVector2D SImage::ComputeDesiredSize(float) const
{
	// The override attribute falls back to an unset optional, so a missing value drops through to
	// the brush size.
	const TOptional<FVector2D> Override = DesiredSizeOverride.Get(TOptional<FVector2D>());
	if (Override.IsSet())
	{
		return Override.GetValue();
	}
	const FSlateBrush* Brush = GetImage();
	// Without a brush the widget asks for no space.
	return Brush ? Brush->ImageSize : FVector2D(0, 0);
}

int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      bool bParentEnabled) const
{
	const FSlateBrush* Brush = GetImage();
	if (Brush && Brush->DrawAs != ESlateBrushDrawType::NoDrawType)
	{
		// The inherited style tint is multiplied by this widget's colour, which resolves against
		// the style's foreground colour when it refers to it; e.g. a parent tint with alpha 0.5
		// times opaque white gives alpha 0.5.
		const FLinearColor Tint =
		    InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.Get().GetColor(InWidgetStyle.GetForegroundColor());
		FSlateDrawElement::MakeBox(
		    OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
		    ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
	}
	// Only the caller's layer is used, so LayerId comes back unchanged whether or not anything was
	// drawn.
	return LayerId;
}
