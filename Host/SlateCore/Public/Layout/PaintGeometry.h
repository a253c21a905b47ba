#pragma once

#include "CoreMinimal.h"

/** Where an element is drawn: absolute position, absolute size and scale. */
struct FPaintGeometry
{
	FPaintGeometry() = default;
	FPaintGeometry(const FVector2D& InPosition, const FVector2D& InSize, float InScale)
	    : DrawPosition(InPosition), DrawSize(InSize), DrawScale(InScale)
	{
	}
	FVector2D DrawPosition = FVector2D(0, 0);
	FVector2D DrawSize = FVector2D(0, 0);
	float DrawScale = 1.f;
};
