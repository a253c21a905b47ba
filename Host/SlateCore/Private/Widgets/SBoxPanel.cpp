/*
 * Lays children out in a row or a column. ComputeDesiredSize sums the slot sizes along the box and
 * takes the largest size across it. OnArrangeChildren gives each auto slot its desired size,
 * capped by its maximum, and splits whatever space is left among the stretch slots by their
 * coefficients. Along and Across let one code path serve both orientations, and collapsed children
 * are skipped in both passes.
 */
#include "Widgets/SBoxPanel.h"
#include "Layout/LayoutUtils.h"

namespace
{
	float Along(const FVector2D& V, EOrientation O)
	{
		return float(O == Orient_Horizontal ? V.X : V.Y);
	}
	float Across(const FVector2D& V, EOrientation O)
	{
		return float(O == Orient_Horizontal ? V.Y : V.X);
	}

	/** The child's size along the box, limited by the slot's maximum. */
	float ClampedDesired(const SBoxPanel::FSlot& Slot, EOrientation O)
	{
		const float Desired = Along(Slot.GetWidget()->GetDesiredSize(), O);
		const float Max = Slot.GetMaxSize();
		// A maximum of zero or less means no cap.
		return Max > 0 ? FMath::Min(Desired, Max) : Desired;
	}
} // namespace

void SBoxPanel::AddSlots(std::vector<FSlot>& InSlots)
{
	for (FSlot& Slot : InSlots)
	{
		// The slots are moved into Children, and the source vector is then emptied so that no
		// moved-from slots remain in it.
		Children.Add(std::move(Slot));
	}
	InSlots.clear();
}

FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	float SumAlong = 0;
	float MaxAcross = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		const FVector2D PadSize = Padding.GetDesiredSize();
		// Along the box the capped size is used, but across it the full desired size counts.
		SumAlong += ClampedDesired(Slot, Orientation) + Along(PadSize, Orientation);
		MaxAcross = FMath::Max(MaxAcross,
		                       Across(Slot.GetWidget()->GetDesiredSize(), Orientation) + Across(PadSize, Orientation));
	}
	// The sums are mapped back to X and Y according to the orientation.
	return Orientation == Orient_Horizontal ? FVector2D(SumAlong, MaxAcross) : FVector2D(MaxAcross, SumAlong);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	float FixedTotal = 0;
	float CoefficientTotal = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		FixedTotal += Along(Slot.GetPadding().GetDesiredSize(), Orientation);
		if (Slot.GetSizeRule() == FSlot::ESizeRule::Stretch)
		{
			// Negative coefficients count as zero, so they neither take nor give space.
			CoefficientTotal += FMath::Max(0.f, Slot.GetSizeValue());
		}
		else
		{
			FixedTotal += ClampedDesired(Slot, Orientation);
		}
	}
	// Free space never goes below zero. When fixed content overflows, stretch slots get zero size
	// rather than a negative one.
	const float FreeSpace = FMath::Max(0.f, Along(Allotted, Orientation) - FixedTotal);

	float Position = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const TSharedRef<SWidget>& Widget = Slot.GetWidget();
		const EVisibility ChildVisibility = Widget->GetVisibility();
		if (ChildVisibility == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		float SlotSize = 0;
		if (Slot.GetSizeRule() == FSlot::ESizeRule::Stretch)
		{
			// Example: free space 300 with coefficients 1 and 2 gives 100 and 200. When every
			// coefficient is zero, stretch slots get zero.
			SlotSize = CoefficientTotal > 0 ? FreeSpace * FMath::Max(0.f, Slot.GetSizeValue()) / CoefficientTotal : 0.f;
			if (Slot.GetMaxSize() > 0)
			{
				// Space cut off by a maximum is not handed to other slots.
				SlotSize = FMath::Min(SlotSize, Slot.GetMaxSize());
			}
		}
		else
		{
			SlotSize = ClampedDesired(Slot, Orientation);
		}
		const FVector2D Desired = Widget->GetDesiredSize();
		const bool bHorizontal = Orientation == Orient_Horizontal;
		const float PadAlong = Along(Padding.GetDesiredSize(), Orientation);
		// A slot's extent includes its padding, and that extent is what advances Position.
		const float SlotExtent = SlotSize + PadAlong;
		// Along the box the child lives in its slot's extent; across it, in the whole box.
		const AlignmentArrangeResult AlongResult =
		    bHorizontal
		        ? AlignChild<Orient_Horizontal>(SlotExtent, float(Desired.X), Padding, Slot.GetHorizontalAlignment())
		        : AlignChild<Orient_Vertical>(SlotExtent, float(Desired.Y), Padding, Slot.GetVerticalAlignment());
		// Across the box each child is aligned within the whole allotted size, not within a slot.
		const AlignmentArrangeResult AcrossResult =
		    bHorizontal
		        ? AlignChild<Orient_Vertical>(float(Allotted.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment())
		        : AlignChild<Orient_Horizontal>(float(Allotted.X), float(Desired.X), Padding,
		                                        Slot.GetHorizontalAlignment());
		const FVector2D Offset = bHorizontal ? FVector2D(Position + AlongResult.Offset, AcrossResult.Offset)
		                                     : FVector2D(AcrossResult.Offset, Position + AlongResult.Offset);
		const FVector2D Size = bHorizontal ? FVector2D(AlongResult.Size, AcrossResult.Size)
		                                   : FVector2D(AcrossResult.Size, AlongResult.Size);
		ArrangedChildren.AddWidget(ChildVisibility, FArrangedWidget(Widget, AllottedGeometry.MakeChild(Offset, Size)));
		// Children follow one another with no gap other than their padding.
		Position += SlotExtent;
	}
}
