#pragma once

#include "CoreMinimal.h"

/** A transform applied to a widget after layout, for drawing and hit testing: a uniform scale, then a translation. */
struct FSlateRenderTransform
{
	FSlateRenderTransform() = default;
	explicit FSlateRenderTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	FSlateRenderTransform(float InScale, const FVector2D& InTranslation = FVector2D(0, 0))
	    : Scale(InScale), Translation(InTranslation)
	{
	}

	const FVector2D& GetTranslation() const { return Translation; }
	float GetScale() const { return Scale; }
	/** Where a local point ends up. */
	FVector2D TransformPoint(const FVector2D& Point) const { return Point * double(Scale) + Translation; }
	bool IsIdentity() const { return Scale == 1.f && Translation == FVector2D(0, 0); }
	bool operator==(const FSlateRenderTransform& O) const { return Scale == O.Scale && Translation == O.Translation; }

private:
	float Scale = 1.f;
	FVector2D Translation = FVector2D(0, 0);
};
