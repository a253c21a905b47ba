#pragma once

#include "CoreMinimal.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

/** Offset and size of a child along one axis. */
struct AlignmentArrangeResult
{
	float Offset = 0;
	float Size = 0;
};

/**
 * Places a child along one axis of AllottedSize: Fill takes all the space inside the padding;
 * otherwise the child keeps its desired size (shrunk to the space) at the start, centre or end.
 * Alignment is the numeric value of EHorizontalAlignment/EVerticalAlignment (0 fill, 1 start, 2 centre, 3 end).
 */
inline AlignmentArrangeResult AlignChildAlong(float AllottedSize, float ChildDesired, float PadStart, float PadEnd,
                                              int32 Alignment)
{
	const float Inner = FMath::Max(0.f, AllottedSize - PadStart - PadEnd);
	if (Alignment == 0)
	{
		return {PadStart, Inner};
	}
	const float Size = FMath::Min(ChildDesired, Inner);
	switch (Alignment)
	{
	case 1:
		return {PadStart, Size};
	case 2:
		return {PadStart + (Inner - Size) * 0.5f, Size};
	default:
		return {AllottedSize - PadEnd - Size, Size};
	}
}

template <EOrientation Orientation>
AlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesired, const FMargin& Padding, int32 Alignment)
{
	return Orientation == Orient_Horizontal
	           ? AlignChildAlong(AllottedSize, ChildDesired, Padding.Left, Padding.Right, Alignment)
	           : AlignChildAlong(AllottedSize, ChildDesired, Padding.Top, Padding.Bottom, Alignment);
}

/**
 * Arranges one slot's widget in the allotted geometry with the slot's padding and alignment, as
 * single-child widgets do. SlotType needs GetWidget, GetPadding and the two alignment getters; the
 * widget type must be complete where this is used.
 */
template <class SlotType>
void ArrangeSingleChild(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, const SlotType& Slot)
{
	const auto& Child = Slot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FMargin Padding = Slot.GetPadding();
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = Child->GetDesiredSize();
	const AlignmentArrangeResult X =
	    AlignChild<Orient_Horizontal>(float(Size.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
	const AlignmentArrangeResult Y =
	    AlignChild<Orient_Vertical>(float(Size.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
	ArrangedChildren.AddWidget(
	    ChildVisibility,
	    FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))));
}
