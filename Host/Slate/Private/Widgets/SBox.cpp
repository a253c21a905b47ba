#include "Widgets/Layout/SBox.h"
#include "Layout/LayoutUtils.h"

namespace
{
	/** One axis of the box's desired size: the override, else the content clamped to the limits. */
	float DesiredAlong(const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max, float Content)
	{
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
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FMargin Padding = ChildSlot.GetPadding();
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = Child->GetDesiredSize();
	const AlignmentArrangeResult X =
	    AlignChild<Orient_Horizontal>(float(Size.X), float(Desired.X), Padding, ChildSlot.GetHorizontalAlignment());
	const AlignmentArrangeResult Y =
	    AlignChild<Orient_Vertical>(float(Size.Y), float(Desired.Y), Padding, ChildSlot.GetVerticalAlignment());
	ArrangedChildren.AddWidget(
	    ChildVisibility,
	    FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))));
}
