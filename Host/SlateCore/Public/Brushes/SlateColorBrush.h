/*
 * Brush constructors that fill with one flat colour; the FColor and FSlateColor forms convert
 * their colour and forward to the linear-colour constructor.
 */
#pragma once

#include "Styling/SlateBrush.h"

/** A brush that fills with one colour. */
struct FSlateColorBrush : public FSlateBrush
{
	FSlateColorBrush(const FLinearColor& InColor)
	{
		DrawAs = ESlateBrushDrawType::Image;
		ImageType = ESlateBrushImageType::NoImage;
		TintColor = InColor;
		ImageSize = FVector2D(16, 16);
	}
	FSlateColorBrush(const FColor& InColor) : FSlateColorBrush(FLinearColor(InColor)) {}
	FSlateColorBrush(const FSlateColor& InColor) : FSlateColorBrush(InColor.GetSpecifiedColor()) {}
};
