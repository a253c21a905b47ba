/*
 * Stacks child slots in one shared area. Slots added through InsertByZOrder are kept in ascending
 * ZOrder. The desired size is the largest child plus its padding, and each slot is aligned on its
 * own against the whole allotted area. Painting follows array order, giving each later slot a
 * higher layer range. Collapsed children take no space, and children the filter rejects are not
 * arranged.
 */
#include "Widgets/SOverlay.h"
#include "Layout/LayoutUtils.h"

void SOverlay::Construct(const FArguments& InArgs)
{
	for (FOverlaySlot& Slot : InArgs._Slots)
	{
		Children.Add(std::move(Slot));
	}
	// Empties the argument's slot list once its entries have been moved out.
	InArgs._Slots.clear();
}

void SOverlay::InsertByZOrder(FOverlaySlot&& InSlot)
{
	// A slot without an explicit ZOrder goes one above the last slot; e.g. a last ZOrder of 3
	// gives 4, and an empty overlay gives 0.
	if (InSlot.ZOrder == INDEX_NONE)
	{
		InSlot.ZOrder = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder + 1 : 0;
	}
	// Walks back only past strictly higher ZOrders, so a new slot lands after existing slots of
	// equal order; e.g. orders [0,2,5] with a new 2 insert at index 2, giving [0,2,2,5].
	int32 Index = Children.Num();
	while (Index > 0 && Children[Index - 1].ZOrder > InSlot.ZOrder)
	{
		--Index;
	}
	Children.Insert(std::move(InSlot), Index);
}

FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D Result(0, 0);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			// Takes the maximum on each axis; e.g. children of 100x20 and 40x60 give 100x60, each
			// before its own padding is added.
			Result = FVector2D::Max(Result, Slot.GetWidget()->GetDesiredSize() + Slot.GetPadding().GetDesiredSize());
		}
	}
	return Result;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (!ArrangedChildren.Accepts(ChildVisibility))
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		// Each axis is aligned separately against the full overlay size minus this slot's padding,
		// so slots do not affect one another's placement.
		const AlignmentArrangeResult X =
		    AlignChild<Orient_Horizontal>(float(Size.X), float(Desired.X), Padding, Slot.GetHorizontalAlignment());
		const AlignmentArrangeResult Y =
		    AlignChild<Orient_Vertical>(float(Size.Y), float(Desired.Y), Padding, Slot.GetVerticalAlignment());
		ArrangedChildren.AddWidget(
		    ChildVisibility, FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset),
		                                                                                  FVector2D(X.Size, Y.Size))));
	}
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                        FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                        bool bParentEnabled) const
{
	FArrangedChildren Arranged(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, Arranged);
	// Each layer paints above everything the previous one painted.
	int32 MaxLayer = LayerId;
	for (int32 Index = 0; Index < Arranged.Num(); ++Index)
	{
		// Children get this overlay's ShouldBeEnabled result as their parent-enabled flag, and
		// each child starts one above the highest layer reached so far.
		MaxLayer = Arranged[Index].Widget->Paint(Args, Arranged[Index].Geometry, MyCullingRect, OutDrawElements,
		                                         MaxLayer + 1, InWidgetStyle, ShouldBeEnabled(bParentEnabled));
	}
	// With no visible children the caller's LayerId is returned; otherwise the result is at least
	// LayerId + 1.
	return MaxLayer;
}
