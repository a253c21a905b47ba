#pragma once

#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/**
 * A scroll bar: a thumb on a track showing which part of some content is in view. Dragging the
 * thumb reports the new offset fraction through OnUserScrolled.
 */
class SScrollBar : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SScrollBar)
	    : _Style(nullptr), _AlwaysShowScrollbar(false), _Orientation(Orient_Vertical), _Thickness(FVector2D(8, 8)),
	      _Padding(FMargin(2.f))
	{
	}
	SLATE_STYLE_ARGUMENT(FScrollBarStyle, Style)
	SLATE_EVENT(FOnUserScrolled, OnUserScrolled)
	SLATE_ARGUMENT(bool, AlwaysShowScrollbar)
	SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_ATTRIBUTE(FVector2D, Thickness)
	SLATE_ARGUMENT(FMargin, Padding)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Sets the thumb: the offset of the view (0..1) and the fraction of the content in view. */
	void SetState(float InOffsetFraction, float InThumbSizeFraction);
	void SetOnUserScrolled(const FOnUserScrolled& InHandler) { OnUserScrolled = InHandler; }
	/** Whether part of the content is out of view. */
	bool IsNeeded() const { return ThumbSizeFraction < 1.f; }
	float DistanceFromTop() const { return OffsetFraction; }
	float DistanceFromBottom() const { return 1.f - (OffsetFraction + ThumbSizeFraction); }
	float GetThumbSizeFraction() const { return ThumbSizeFraction; }
	EOrientation GetOrientation() const { return Orientation; }
	/** The thumb's rectangle in the bar's local space. */
	FSlateRect GetThumbRect(const FVector2D& LocalSize) const;

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	const FScrollBarStyle* Style = nullptr;
	FOnUserScrolled OnUserScrolled;
	bool bAlwaysShow = false;
	EOrientation Orientation = Orient_Vertical;
	TAttribute<FVector2D> Thickness;
	FMargin Padding;
	float OffsetFraction = 0.f;
	float ThumbSizeFraction = 1.f;
	bool bDragging = false;
	float DragGrabOffset = 0.f;
};
