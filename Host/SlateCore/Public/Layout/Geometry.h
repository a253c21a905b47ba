#pragma once

#include "CoreMinimal.h"
#include "Layout/PaintGeometry.h"
#include "Layout/SlateRect.h"

/** Where a widget sits: its local size, its absolute (window) position and its scale. */
struct FGeometry
{
	FGeometry() = default;
	FGeometry(const FVector2D& InAbsolutePosition, const FVector2D& InLocalSize, float InScale = 1.f)
	    : Size(InLocalSize), AbsolutePosition(InAbsolutePosition), Scale(InScale)
	{
	}

	/** A root geometry at the window's origin. */
	static FGeometry MakeRoot(const FVector2D& LocalSize) { return FGeometry(FVector2D(0, 0), LocalSize, 1.f); }

	/** A child at Offset (local units) with ChildSize (child units) and an extra scale. */
	FGeometry MakeChild(const FVector2D& Offset, const FVector2D& ChildSize, float ChildScale = 1.f) const
	{
		return FGeometry(AbsolutePosition + Offset * double(Scale), ChildSize, Scale * ChildScale);
	}

	const FVector2D& GetLocalSize() const { return Size; }
	FVector2D GetAbsoluteSize() const { return Size * double(Scale); }
	const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsolutePositionAtCoordinates(const FVector2D& Normalized) const
	{
		return AbsolutePosition + GetAbsoluteSize() * Normalized;
	}
	float GetScale() const { return Scale; }
	FVector2D AbsoluteToLocal(const FVector2D& Absolute) const { return (Absolute - AbsolutePosition) / double(Scale); }
	FVector2D LocalToAbsolute(const FVector2D& Local) const { return AbsolutePosition + Local * double(Scale); }
	/** Whether an absolute point lies inside. */
	bool IsUnderLocation(const FVector2D& Absolute) const { return GetLayoutBoundingRect().ContainsPoint(Absolute); }
	FSlateRect GetLayoutBoundingRect() const
	{
		return FSlateRect(AbsolutePosition, AbsolutePosition + GetAbsoluteSize());
	}
	FSlateRect GetRenderBoundingRect() const { return GetLayoutBoundingRect(); }
	/** The whole widget as a paint geometry. */
	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AbsolutePosition, GetAbsoluteSize(), Scale); }
	/** A part of the widget (local offset and size) as a paint geometry. */
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalSize, const FVector2D& LocalOffset = FVector2D(0, 0)) const
	{
		return FPaintGeometry(LocalToAbsolute(LocalOffset), LocalSize * double(Scale), Scale);
	}

	bool operator==(const FGeometry& O) const
	{
		return Size == O.Size && AbsolutePosition == O.AbsolutePosition && Scale == O.Scale;
	}

	FVector2D Size = FVector2D(0, 0);
	FVector2D AbsolutePosition = FVector2D(0, 0);
	float Scale = 1.f;
};
