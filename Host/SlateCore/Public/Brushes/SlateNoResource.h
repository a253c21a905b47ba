#pragma once

#include "Styling/SlateBrush.h"

/** A brush that draws nothing. */
struct FSlateNoResource : public FSlateBrush
{
	FSlateNoResource(const FVector2D& InImageSize = FVector2D(0, 0))
	{
		DrawAs = ESlateBrushDrawType::NoDrawType;
		ImageSize = InImageSize;
	}
};
