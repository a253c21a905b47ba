/*
 * Holds four edge distances that serve as padding around a widget. Its constructors spread one or
 * two values over the edges, per-axis totals feed layout, and the operators work on each edge
 * separately.
 */
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

/** Space around a widget: left, top, right and bottom. */
struct FMargin
{
	float Left = 0;
	float Top = 0;
	float Right = 0;
	float Bottom = 0;

	FMargin() = default;
	FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
	/* Horizontal fills Left and Right and Vertical fills Top and Bottom, so FMargin(4, 2) gives 4,
	   2, 4, 2. */
	FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	FMargin(float InLeft, float InTop, float InRight, float InBottom)
	    : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	/* X becomes the horizontal edges and Y the vertical ones, so a vector (3, 5) gives 3, 5, 3, 5. */
	FMargin(const FVector2D& Uniform) : FMargin(float(Uniform.X), float(Uniform.Y)) {}

	/** Total space along one axis (left + right or top + bottom). */
	template <EOrientation Orientation> float GetTotalSpaceAlong() const
	{
		/* Orientation is a template argument, so the branch is fixed at compile time; padding 1,
		   2, 3, 4 totals 4 horizontally and 6 vertically. */
		return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom;
	}
	/** Total horizontal and vertical space. */
	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }

	FMargin operator+(const FMargin& O) const
	{
		return FMargin(Left + O.Left, Top + O.Top, Right + O.Right, Bottom + O.Bottom);
	}
	FMargin operator-(const FMargin& O) const
	{
		return FMargin(Left - O.Left, Top - O.Top, Right - O.Right, Bottom - O.Bottom);
	}
	FMargin operator*(float S) const { return FMargin(Left * S, Top * S, Right * S, Bottom * S); }
	bool operator==(const FMargin& O) const
	{
		return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
	}
	bool operator!=(const FMargin& O) const { return !(*this == O); }
};
