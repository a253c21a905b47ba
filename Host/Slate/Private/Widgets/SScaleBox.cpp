/*
 * Container that scales its single child uniformly to its allotted area. ComputeContentScale
 * derives one factor from the Stretch mode and limits it by StretchDirection; OnArrangeChildren
 * gives the child its own desired size plus that factor as a layout scale and aligns the scaled
 * extent. The box's desired size is the child's unscaled desired size.
 */
#include "Widgets/Layout/SScaleBox.h"
#include "Layout/LayoutUtils.h"

SScaleBox::SScaleBox() = default;

void SScaleBox::Construct(const FArguments& InArgs)
{
	StretchDirection = InArgs._StretchDirection;
	Stretch = InArgs._Stretch;
	UserSpecifiedScale = InArgs._UserSpecifiedScale;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign)[InArgs._Content.Widget];
}

float SScaleBox::ComputeContentScale(const FVector2D& AreaSize) const
{
	const FVector2D Desired = ChildSlot.GetWidget()->GetDesiredSize();
	// A zero or negative desired size would divide by zero below, so the child is left unscaled.
	if (Desired.X <= 0 || Desired.Y <= 0)
	{
		return 1.f;
	}
	const float ScaleX = float(AreaSize.X / Desired.X);
	const float ScaleY = float(AreaSize.Y / Desired.Y);
	float Scale = 1.f;
	// The default branch takes the smaller ratio so both axes fit. Example: area 200x100, child
	// 100x100 gives ScaleX 2, ScaleY 1; fit yields 1, ScaleToFill yields 2.
	switch (Stretch.Get())
	{
	case EStretch::None:
		Scale = 1.f;
		break;
	case EStretch::ScaleToFitX:
		Scale = ScaleX;
		break;
	case EStretch::ScaleToFitY:
		Scale = ScaleY;
		break;
	case EStretch::ScaleToFill:
		Scale = FMath::Max(ScaleX, ScaleY);
		break;
	case EStretch::UserSpecified:
		Scale = UserSpecifiedScale.Get(1.f);
		break;
	default:
		Scale = FMath::Min(ScaleX, ScaleY);
		break;
	}
	// DownOnly caps the factor at 1 (shrink only); UpOnly floors it at 1 (grow only).
	switch (StretchDirection.Get())
	{
	case EStretchDirection::DownOnly:
		return FMath::Min(Scale, 1.f);
	case EStretchDirection::UpOnly:
		return FMath::Max(Scale, 1.f);
	default:
		return Scale;
	}
}

FVector2D SScaleBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	return Child->GetVisibility() == EVisibility::Collapsed ? FVector2D(0, 0) : Child->GetDesiredSize();
}

void SScaleBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FVector2D Area = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = Child->GetDesiredSize();
	const float Scale = ComputeContentScale(Area);
	const FVector2D Scaled = Desired * double(Scale);
	// The scaled content is aligned like a child of that size; it never fills beyond its scaled size.
	const int32 H =
	    ChildSlot.GetHorizontalAlignment() == HAlign_Fill ? HAlign_Center : ChildSlot.GetHorizontalAlignment();
	const int32 V = ChildSlot.GetVerticalAlignment() == VAlign_Fill ? VAlign_Center : ChildSlot.GetVerticalAlignment();
	// Zero margins: the child sits inside the area by alignment alone. Example: area 200x100,
	// scaled 100x100 centred gives offset (50, 0).
	const AlignmentArrangeResult X = AlignChildAlong(float(Area.X), float(Scaled.X), 0, 0, H);
	const AlignmentArrangeResult Y = AlignChildAlong(float(Area.Y), float(Scaled.Y), 0, 0, V);
	// Local size stays Desired; the factor goes on the child geometry, so the child lays out at
	// its own size and is drawn scaled.
	ArrangedChildren.AddWidget(
	    ChildVisibility,
	    FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), Desired, Scale)));
}
