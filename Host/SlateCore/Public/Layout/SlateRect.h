/*
 * Stores a window-space rectangle as four edges and answers questions about its size, centre,
 * emptiness, point containment and overlap.
 */
#pragma once

#include "CoreMinimal.h"

/** An axis-aligned rectangle in window space: left, top, right, bottom. */
struct FSlateRect
{
	/* Every edge of a default rectangle sits at -1, so its size is zero and IsEmpty is true. */
	float Left = -1;
	float Top = -1;
	float Right = -1;
	float Bottom = -1;

	FSlateRect() = default;
	FSlateRect(float InLeft, float InTop, float InRight, float InBottom)
	    : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	FSlateRect(const FVector2D& TopLeft, const FVector2D& BottomRight)
	    : FSlateRect(float(TopLeft.X), float(TopLeft.Y), float(BottomRight.X), float(BottomRight.Y))
	{
	}

	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetBottomRight() const { return FVector2D(Right, Bottom); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	FVector2D GetCenter() const { return FVector2D((Left + Right) * 0.5f, (Top + Bottom) * 0.5f); }
	bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
	/* Left and top edges count as inside, while right and bottom edges do not, so a point at x =
	   Right misses. */
	bool ContainsPoint(const FVector2D& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
	/** The overlap of the two rectangles (empty when they do not meet). */
	FSlateRect IntersectionWith(const FSlateRect& O) const
	{
		FSlateRect R(FMath::Max(Left, O.Left), FMath::Max(Top, O.Top), FMath::Min(Right, O.Right),
		             FMath::Min(Bottom, O.Bottom));
		/* Clamps edges that do not meet so the result is zero-sized rather than negative:
		   (0,0,10,10) with (20,0,30,10) gives (20,0,20,10). */
		if (R.Right < R.Left)
			R.Right = R.Left;
		if (R.Bottom < R.Top)
			R.Bottom = R.Top;
		return R;
	}
	bool operator==(const FSlateRect& O) const
	{
		return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
	}
};
