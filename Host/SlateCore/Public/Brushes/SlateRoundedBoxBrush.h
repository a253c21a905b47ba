/*
 * Brush constructors for rounded boxes: a fill colour with either one radius or four per-corner
 * radii. Each has a variant that adds an outline colour and width on top of the fill-only form.
 */
#pragma once

#include "Styling/SlateBrush.h"

/** A filled box with rounded corners and an optional outline. */
struct FSlateRoundedBoxBrush : public FSlateBrush
{
	FSlateRoundedBoxBrush(const FSlateColor& InFill, float InRadius = 0.f)
	{
		DrawAs = ESlateBrushDrawType::RoundedBox;
		TintColor = InFill;
		/* The corner radius is stored in the outline settings; the outline colour and width keep
		   their defaults unless an outline overload sets them. */
		OutlineSettings = FSlateBrushOutlineSettings(InRadius);
	}
	FSlateRoundedBoxBrush(const FSlateColor& InFill, float InRadius, const FSlateColor& InOutline, float InOutlineWidth)
	    : FSlateRoundedBoxBrush(InFill, InRadius)
	{
		OutlineSettings.Color = InOutline;
		OutlineSettings.Width = InOutlineWidth;
	}
	FSlateRoundedBoxBrush(const FSlateColor& InFill, const FVector4& InRadii)
	{
		DrawAs = ESlateBrushDrawType::RoundedBox;
		TintColor = InFill;
		OutlineSettings = FSlateBrushOutlineSettings(InRadii);
	}
	FSlateRoundedBoxBrush(const FSlateColor& InFill, const FVector4& InRadii, const FSlateColor& InOutline,
	                      float InOutlineWidth)
	    : FSlateRoundedBoxBrush(InFill, InRadii)
	{
		OutlineSettings.Color = InOutline;
		OutlineSettings.Width = InOutlineWidth;
	}
};
