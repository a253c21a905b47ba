/*
 * Holds a single child in a padded slot. The desired size is the child's size plus padding, or
 * zero when the child is collapsed. Arranging delegates to ArrangeSingleChild, and painting
 * arranges the visible children, then paints them one layer up with this widget's colour and
 * foreground applied.
 */
#include "Widgets/SCompoundWidget.h"
#include "Layout/LayoutUtils.h"

SCompoundWidget::SCompoundWidget() = default;

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (Child->GetVisibility() == EVisibility::Collapsed)
	{
		return FVector2D(0, 0);
	}
	return Child->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize();
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	ArrangeSingleChild(AllottedGeometry, ArrangedChildren, ChildSlot);
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                               const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
                               const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren ArrangedChildren(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, ArrangedChildren);
	FWidgetStyle ContentStyle = InWidgetStyle;
	// This widget's own colour and opacity are combined with the tint it inherits.
	ContentStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get());
	const FSlateColor Foreground = ForegroundColor.Get();
	// The foreground is resolved with the inherited foreground passed in, and the result is handed
	// down to the children.
	ContentStyle.SetForegroundColor(Foreground.GetColor(InWidgetStyle.GetForegroundColor()));
	// Children start one layer above this widget, and the returned value is the layer they report
	// back.
	return PaintArrangedChildren(Args, ArrangedChildren, MyCullingRect, OutDrawElements, LayerId + 1, ContentStyle,
	                             bParentEnabled);
}
