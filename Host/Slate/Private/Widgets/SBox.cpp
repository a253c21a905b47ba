/*
 * Implements a single-slot box whose desired size is the child's size plus padding, replaced or
 * clamped per axis by optional overrides and limits; arrangement places the child by the slot's
 * alignment and padding.
 */
#include "Widgets/Layout/SBox.h"
#include "Layout/LayoutUtils.h"

namespace
{
	/** One axis of the box's desired size: the override, else the content clamped to the limits. */
	float DesiredAlong(const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max, float Content)
	{
		// An override wins outright. Example: content 80, min 100, max 150 gives 100; min is
		// applied before max, so min 200 with max 150 gives 150.
		if (Override.IsSet())
		{
			return Override.Get();
		}
		float Result = Content;
		if (Min.IsSet())
		{
			Result = FMath::Max(Result, Min.Get());
		}
		if (Max.IsSet())
		{
			Result = FMath::Min(Result, Max.Get());
		}
		return Result;
	}
} // namespace

SBox::SBox() = default;

void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

FVector2D SBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	// A collapsed child makes the box take no space, even with overrides set.
	if (Child->GetVisibility() == EVisibility::Collapsed)
	{
		return FVector2D(0, 0);
	}
	const FVector2D Content = Child->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize();
	return FVector2D(
	    DesiredAlong(WidthOverride.Get(), MinDesiredWidth.Get(), MaxDesiredWidth.Get(), float(Content.X)),
	    DesiredAlong(HeightOverride.Get(), MinDesiredHeight.Get(), MaxDesiredHeight.Get(), float(Content.Y)));
}

void SBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	ArrangeSingleChild(AllottedGeometry, ArrangedChildren, ChildSlot);
}
