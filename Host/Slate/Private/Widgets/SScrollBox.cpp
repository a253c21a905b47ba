/*
 * Vertical scrolling list of slots with the offset kept in Slate units. Each arrange pass measures
 * content height, clamps the offset, pushes offset and thumb fractions to the scroll bar (its own
 * or an external one) and lays children out shifted up by the offset. User scrolling arrives from
 * the mouse wheel or from the bar through OnBarScrolled and is reported with OnUserScrolled.
 * ContentHeight, ViewHeight and ScrollOffset are written in the const arrange pass and read by
 * later input handlers, so those work from the last layout. ScrollToEnd sets a pending flag that
 * pins the offset to the end on each arrange until SetScrollOffset clears it.
 */
#include "Widgets/Layout/SScrollBox.h"
#include "Layout/LayoutUtils.h"

namespace
{
	// Slate units scrolled by one notch of the mouse wheel.
	constexpr float WheelScrollAmount = 32.f;
} // namespace

SScrollBox::SScrollBox() : AllChildren(*this) {}

void SScrollBox::Construct(const FArguments& InArgs)
{
	// Slots are moved out of the arguments, then the argument list is cleared so the moved-from
	// entries go.
	for (FSlot& Slot : InArgs._Slots)
	{
		Slots.Add(std::move(Slot));
	}
	InArgs._Slots.clear();
	OnUserScrolled = InArgs._OnUserScrolled;
	bScrollBarAlwaysVisible = InArgs._ScrollBarAlwaysVisible;
	bConsumeMouseWheel = InArgs._ConsumeMouseWheel;
	ScrollBarVisibility = InArgs._ScrollBarVisibility;
	SetClipping(EWidgetClipping::ClipToBounds);

	// One handler serves whichever bar is used.
	const FOnUserScrolled BarHandler = FOnUserScrolled::CreateSP(this, &SScrollBox::OnBarScrolled);
	// With an external bar no internal bar exists; the box only feeds the external bar its state
	// and never lays it out.
	if (InArgs._ExternalScrollbar.IsValid())
	{
		ExternalBar = InArgs._ExternalScrollbar;
		ExternalBar->SetOnUserScrolled(BarHandler);
	}
	else
	{
		// A dedicated scroll bar style takes precedence over Style.
		const FScrollBarStyle* BarStyle = InArgs._ScrollBarStyle ? InArgs._ScrollBarStyle : InArgs._Style;
		InternalBar = SNew(SScrollBar)
		                  .Style(BarStyle)
		                  .Orientation(Orient_Vertical)
		                  .AlwaysShowScrollbar(InArgs._ScrollBarAlwaysVisible)
		                  .Thickness(InArgs._ScrollBarThickness)
		                  .Padding(InArgs._ScrollBarPadding)
		                  .OnUserScrolled(BarHandler);
	}
}

void SScrollBox::SetScrollOffset(float NewOffset)
{
	// Any explicit offset cancels a pending scroll-to-end. Only the lower bound is applied here;
	// the upper bound waits for the next arrange.
	bScrollToEndPending = false;
	ScrollOffset = FMath::Max(0.f, NewOffset);
}

void SScrollBox::ScrollToEnd()
{
	bScrollToEndPending = true;
	// The pending flag keeps the view at the end on later arranges even if content grows.
	ScrollOffset = GetScrollOffsetOfEnd();
}

void SScrollBox::OnBarScrolled(float OffsetFraction)
{
	// The bar's fraction is relative to the whole content height, matching OffsetFraction in
	// arrange. Example: content 1000, fraction 0.4 gives offset 400.
	SetScrollOffset(OffsetFraction * ContentHeight);
	OnUserScrolled.ExecuteIfBound(ScrollOffset);
}

FReply SScrollBox::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// Nothing to scroll: the event stays unhandled so an outer scroller can take it.
	if (GetScrollOffsetOfEnd() <= 0)
	{
		return FReply::Unhandled();
	}
	const float Before = ScrollOffset;
	// A positive delta scrolls up by 32 units per notch; the result is clamped to the end here and
	// to 0 in SetScrollOffset. Example: offset 100, delta 1 gives 68.
	SetScrollOffset(FMath::Min(ScrollOffset - MouseEvent.GetWheelDelta() * WheelScrollAmount, GetScrollOffsetOfEnd()));
	if (ScrollOffset != Before)
	{
		OnUserScrolled.ExecuteIfBound(ScrollOffset);
	}
	// The wheel is consumed when configured to, or when it actually moved the view.
	return bConsumeMouseWheel || ScrollOffset != Before ? FReply::Handled() : FReply::Unhandled();
}

float SScrollBox::MeasureContentHeight() const
{
	float Height = 0;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		const FSlot& Slot = Slots[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			// Collapsed slots take no height; others add their desired height and vertical
			// padding.
			Height += float(Slot.GetWidget()->GetDesiredSize().Y) + Slot.GetPadding().Top + Slot.GetPadding().Bottom;
		}
	}
	return Height;
}

FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	float Width = 0;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		const FSlot& Slot = Slots[Index];
		if (Slot.GetWidget()->GetVisibility() != EVisibility::Collapsed)
		{
			Width = FMath::Max(Width, float(Slot.GetWidget()->GetDesiredSize().X) + Slot.GetPadding().Left +
			                              Slot.GetPadding().Right);
		}
	}
	// Bar width is only reserved in the desired size when the bar always shows.
	if (InternalBar && bScrollBarAlwaysVisible)
	{
		Width += float(InternalBar->GetDesiredSize().X);
	}
	return FVector2D(Width, MeasureContentHeight());
}

void SScrollBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	ContentHeight = MeasureContentHeight();
	ViewHeight = float(Size.Y);
	const float MaxOffset = FMath::Max(0.f, ContentHeight - ViewHeight);
	// Example: content 1000, view 300 gives MaxOffset 700; a pending scroll-to-end lands there.
	ScrollOffset = bScrollToEndPending ? MaxOffset : FMath::Clamp(ScrollOffset, 0.f, MaxOffset);

	// Thumb 300/1000 = 0.3 and offset 700/1000 = 0.7 sum to 1 at the end. Empty content shows a
	// full thumb at offset 0.
	const float ThumbFraction = ContentHeight > 0 ? FMath::Min(1.f, ViewHeight / ContentHeight) : 1.f;
	const float OffsetFraction = ContentHeight > 0 ? ScrollOffset / ContentHeight : 0.f;
	// The internal bar takes precedence.
	TSharedPtr<SScrollBar> Bar = InternalBar ? InternalBar : ExternalBar;
	if (Bar)
	{
		Bar->SetState(OffsetFraction, ThumbFraction);
	}

	// The box's own bar takes width only while it shows.
	const bool bShowInternalBar =
	    InternalBar && ScrollBarVisibility.IsVisible() && (ThumbFraction < 1.f || bScrollBarAlwaysVisible);
	const float BarWidth = bShowInternalBar ? float(InternalBar->GetDesiredSize().X) : 0.f;
	const float ContentWidth = FMath::Max(0.f, float(Size.X) - BarWidth);
	// Starting at minus the offset places content scrolled past above the top edge; clipping to
	// bounds hides it.
	float Y = -ScrollOffset;
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		const FSlot& Slot = Slots[Index];
		const EVisibility ChildVisibility = Slot.GetWidget()->GetVisibility();
		if (ChildVisibility == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin Padding = Slot.GetPadding();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		const float SlotHeight = float(Desired.Y) + Padding.Top + Padding.Bottom;
		// Each child is aligned horizontally within the width left beside the bar, using its slot
		// padding.
		const AlignmentArrangeResult X =
		    AlignChild<Orient_Horizontal>(ContentWidth, float(Desired.X), Padding, Slot.GetHorizontalAlignment());
		ArrangedChildren.AddWidget(
		    ChildVisibility,
		    FArrangedWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(FVector2D(X.Offset, Y + Padding.Top),
		                                                                 FVector2D(X.Size, Desired.Y))));
		Y += SlotHeight;
	}
	if (bShowInternalBar)
	{
		// The bar takes the right edge at full height.
		ArrangedChildren.AddWidget(
		    EVisibility::Visible,
		    FArrangedWidget(InternalBar.ToSharedRef(),
		                    AllottedGeometry.MakeChild(FVector2D(ContentWidth, 0), FVector2D(BarWidth, Size.Y))));
	}
}
