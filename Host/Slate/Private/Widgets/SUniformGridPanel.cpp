/*
 * Lays children out on a grid of equal cells, where each visible slot names its own column and
 * row. The grid spans the largest column and row in use, and every cell is sized to the biggest
 * child plus slot padding. ComputeDesiredSize and OnArrangeChildren both call GetGridSize, so
 * collapsed children neither widen the grid nor take space. Construct moves the declared slots
 * into Children.
 */
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Layout/LayoutUtils.h"

SUniformGridPanel::SUniformGridPanel() = default;

void SUniformGridPanel::Construct(const FArguments& InArgs)
{
	SlotPadding = InArgs._SlotPadding;
	MinDesiredSlotWidth = InArgs._MinDesiredSlotWidth;
	MinDesiredSlotHeight = InArgs._MinDesiredSlotHeight;
	for (FSlot& Slot : InArgs._Slots)
	{
		// Slots are moved, not copied, into Children, and the argument list is then cleared.
		Children.Add(std::move(Slot));
	}
	InArgs._Slots.clear();
}

FIntPoint SUniformGridPanel::GetGridSize() const
{
	FIntPoint Size(0, 0);
	// The size is one past the highest column and row in use, not a count of slots: a single
	// visible slot at column 2, row 0 gives a 3 by 1 grid with two empty cells.
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			Size.X = FMath::Max(Size.X, Slot.GetColumn() + 1);
			Size.Y = FMath::Max(Size.Y, Slot.GetRow() + 1);
		}
	}
	return Size;
}

FVector2D SUniformGridPanel::ComputeDesiredSize(float) const
{
	// Every cell is as big as the biggest child, padding included.
	const FMargin Padding = SlotPadding.Get();
	// Unset minimums count as 0, so the cell starts at the minimum slot size and only grows from
	// there.
	FVector2D Cell(MinDesiredSlotWidth.Get(0.f), MinDesiredSlotHeight.Get(0.f));
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const TSharedRef<SWidget>& Child = Children[Index].GetWidget();
		if (Child->GetVisibility() != EVisibility::Collapsed)
		{
			const FVector2D Desired = Child->GetDesiredSize() + Padding.GetDesiredSize();
			Cell = FVector2D(FMath::Max(Cell.X, Desired.X), FMath::Max(Cell.Y, Desired.Y));
		}
	}
	const FIntPoint Grid = GetGridSize();
	// Example: a 40x20 child and a 60x10 child with padding 2 on every side become 44x24 and
	// 64x14, so each cell is 64x24; placed in columns 0 and 1 of row 0, the panel asks for 128x24.
	return FVector2D(Cell.X * Grid.X, Cell.Y * Grid.Y);
}

void SUniformGridPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FIntPoint Grid = GetGridSize();
	// With no visible child the grid is 0 by 0; returning here avoids dividing the allotted size
	// by zero.
	if (Grid.X == 0 || Grid.Y == 0)
	{
		return;
	}
	// Cells split the allotted size evenly, whatever the children want.
	const FVector2D Cell = AllottedGeometry.GetLocalSize() / FVector2D(Grid.X, Grid.Y);
	const FMargin Padding = SlotPadding.Get();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const TSharedRef<SWidget>& Child = Slot.GetWidget();
		const EVisibility ChildVisibility = Child->GetVisibility();
		// Children the list does not accept are skipped here, but unless collapsed they still
		// counted toward the grid size above.
		if (!ArrangedChildren.Accepts(ChildVisibility))
		{
			continue;
		}
		const FVector2D Desired = Child->GetDesiredSize();
		const AlignmentArrangeResult X =
		    AlignChild<Orient_Horizontal>(float(Cell.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
		const AlignmentArrangeResult Y =
		    AlignChild<Orient_Vertical>(float(Cell.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
		// The cell's corner is the column and row times the cell size; AlignChild's offset then
		// places the child inside it after padding and alignment.
		const FVector2D Origin(Cell.X * Slot.GetColumn() + X.Offset, Cell.Y * Slot.GetRow() + Y.Offset);
		ArrangedChildren.AddWidget(
		    ChildVisibility, FArrangedWidget(Child, AllottedGeometry.MakeChild(Origin, FVector2D(X.Size, Y.Size))));
	}
}
