/*
 * Flows visible children left to right into lines that wrap at a given width, then stacks the
 * lines downward. PlaceSlots does the placement, and both ComputeDesiredSize and OnArrangeChildren
 * call it. With bUseAllottedSize, the width is LastAllottedWidth, which OnArrangeChildren stores
 * for the next desired-size pass, so wrapping follows a resize one pass late. Otherwise
 * PreferredSize sets the width, defaulting to 100.
 */
#include "Widgets/Layout/SWrapBox.h"
#include "Layout/LayoutUtils.h"

void SWrapBox::Construct(const FArguments& InArgs)
{
	for (FSlot& Slot : InArgs._Slots)
	{
		Children.Add(std::move(Slot));
	}
	InArgs._Slots.clear();
	PreferredSize = InArgs._PreferredSize;
	// The horizontal alignment decides where a line with no filling slot puts its free space.
	LineAlignment = InArgs._HAlign;
	InnerSlotPadding = InArgs._InnerSlotPadding;
	bUseAllottedSize = InArgs._UseAllottedSize;
	Orientation = InArgs._Orientation;
}

FVector2D SWrapBox::PlaceSlots(float Width, TArray<FPlacement>& OutPlacements) const
{
	// Lines are built first, then each line's free space goes to its filling slot or to the line's alignment.
	TArray<TArray<FPlacement>> Lines;
	TArray<float> LineHeights;
	float X = 0;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		// A slot wider than a whole line is given the line's width, so content that can shrink does.
		FVector2D SlotSize = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
		SlotSize.X = FMath::Min(float(SlotSize.X), Width);
		const bool bFillsLine =
		    Slot.FillLineWhenWidthLessThan.IsSet() && Width < Slot.FillLineWhenWidthLessThan.GetValue();
		const bool bLineHasSlots = !Lines.IsEmpty() && !Lines.Last().IsEmpty();
		// The first slot always opens a line. After that, a line breaks only once it holds a slot,
		// so an oversized slot still goes onto an empty line. Example: with width 100 and padding
		// 10, slots 50 and 45 need 50+10+45=105, which is over 100, so the 45 starts a new line.
		const bool bNewLine =
		    Lines.IsEmpty() ||
		    (bLineHasSlots && (Slot.bForceNewLine || bFillsLine || X + InnerSlotPadding.X + SlotSize.X > Width));
		if (bNewLine)
		{
			Lines.AddDefaulted();
			LineHeights.Add(0);
			X = 0;
		}
		else if (bLineHasSlots)
		{
			// Padding goes only between slots on the same line, never before a line's first slot.
			X += float(InnerSlotPadding.X);
		}
		Lines.Last().Add(FPlacement{Index, FVector2D(X, 0), SlotSize});
		LineHeights.Last() = FMath::Max(LineHeights.Last(), float(SlotSize.Y));
		X += float(SlotSize.X);
		if (bFillsLine)
		{
			// Pushing X to the full width makes any later slot with width or padding wrap, which
			// leaves the filling slot alone on its line.
			X = FMath::Max(X, Width);
		}
	}

	FVector2D Covered(0, 0);
	float Y = 0;
	for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
	{
		TArray<FPlacement>& Line = Lines[LineIndex];
		// Offsets only grow along a line, so the last slot's right edge is the width used; Free is
		// clamped to 0 when content overflows.
		const float Used = float(Line.Last().Offset.X + Line.Last().Size.X);
		const float Free = FMath::Max(0.f, Width - Used);
		int32 Filler = INDEX_NONE;
		for (int32 Index = 0; Index < Line.Num(); ++Index)
		{
			const FSlot& Slot = Children[Line[Index].SlotIndex];
			const bool bFillsLine =
			    Slot.FillLineWhenWidthLessThan.IsSet() && Width < Slot.FillLineWhenWidthLessThan.GetValue();
			// Only the first filling slot of a line takes the free space.
			if (Filler == INDEX_NONE && (Slot.bFillEmptySpace || bFillsLine))
			{
				Filler = Index;
			}
		}
		float Shift = 0;
		if (Filler == INDEX_NONE)
		{
			// Example: width 100 with 70 used leaves 30 free, so a centred line shifts by 15 and a
			// right-aligned one by 30.
			Shift = LineAlignment == HAlign_Center ? Free * 0.5f : LineAlignment == HAlign_Right ? Free : 0.f;
		}
		for (int32 Index = 0; Index < Line.Num(); ++Index)
		{
			FPlacement Placement = Line[Index];
			Placement.Offset.X += Shift;
			Placement.Offset.Y = Y;
			Placement.Size.Y = LineHeights[LineIndex];
			if (Index == Filler)
			{
				Placement.Size.X += Free;
				// Slots after the filler move right by the space it took, so they keep their order
				// without overlapping.
				Shift += Free;
			}
			Covered.X = FMath::Max(Covered.X, Placement.Offset.X + Placement.Size.X);
			OutPlacements.Add(Placement);
		}
		Y += LineHeights[LineIndex];
		// Covered.Y leaves out the padding after the last line.
		Covered.Y = Y;
		Y += float(InnerSlotPadding.Y);
	}
	return Covered;
}

FVector2D SWrapBox::ComputeDesiredSize(float) const
{
	// With the allotted size, lines wrap at the width of the previous layout pass.
	const float Width = bUseAllottedSize ? LastAllottedWidth : PreferredSize.Get(100.f);
	TArray<FPlacement> Placements;
	FVector2D Desired = PlaceSlots(Width, Placements);
	// Covered.X includes the space handed to filling slots, so with the allotted width it would
	// keep asking for the last width it was given; measuring the unstretched content lets the box
	// shrink.
	if (bUseAllottedSize || Desired.X > Width)
	{
		// Filling slots stretch to the wrap width; the box asks only for its content.
		float Widest = 0;
		for (const FPlacement& Placement : Placements)
		{
			const FSlot& Slot = Children[Placement.SlotIndex];
			const FVector2D SlotSize = Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
			Widest = FMath::Max(Widest, float(Placement.Offset.X + SlotSize.X));
		}
		// The unclamped sizes can run past the wrap width; Min keeps the request at or under the
		// placed width.
		Desired.X = FMath::Min(float(Desired.X), Widest);
	}
	return Desired;
}

void SWrapBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// The method is const, so this field is state that changes during arrangement and is read by
	// the next desired-size pass.
	LastAllottedWidth = float(AllottedGeometry.GetLocalSize().X);
	const float Width = bUseAllottedSize ? LastAllottedWidth : PreferredSize.Get(100.f);
	TArray<FPlacement> Placements;
	PlaceSlots(Width, Placements);
	for (const FPlacement& Placement : Placements)
	{
		const FSlot& Slot = Children[Placement.SlotIndex];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (!ArrangedChildren.Accepts(ChildVisibility))
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		// Each slot's cell is its placement, with the full line height and any width a filler
		// gained; AlignChild places the child in that cell using its padding and alignment.
		const AlignmentArrangeResult X = AlignChild<Orient_Horizontal>(float(Placement.Size.X), float(Desired.X),
		                                                               Padding, Slot.GetHorizontalAlignment());
		const AlignmentArrangeResult Y = AlignChild<Orient_Vertical>(float(Placement.Size.Y), float(Desired.Y), Padding,
		                                                             Slot.GetVerticalAlignment());
		ArrangedChildren.AddWidget(
		    ChildVisibility, FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(
		                                                           Placement.Offset + FVector2D(X.Offset, Y.Offset),
		                                                           FVector2D(X.Size, Y.Size))));
	}
}
