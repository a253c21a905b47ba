/*
 * Declares a childless widget that draws one brush with a tint. Image, ColorAndOpacity and
 * DesiredSizeOverride are attributes, so GetImage and GetColorAndOpacity evaluate a bound function
 * again at each call. GetImage returns null when no image was set. Construct takes the declarative
 * arguments, and the setters replace a binding afterwards.
 */
#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** Draws a brush at the brush's image size (or stretched to its slot), tinted. */
class SImage : public SLeafWidget
{
public:
	/* Only the tint and the size override get defaults here: the tint is white and the override is
	   unset. */
	SLATE_BEGIN_ARGS(SImage) : _ColorAndOpacity(FLinearColor::White), _DesiredSizeOverride() {}
	SLATE_ATTRIBUTE(const FSlateBrush*, Image)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(TOptional<FVector2D>, DesiredSizeOverride)
	SLATE_ARGUMENT(bool, FlipForRightToLeftFlowDirection)
	SLATE_EVENT(FPointerEventHandler, OnMouseButtonDown)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** The brush now (re-read from its binding). */
	const FSlateBrush* GetImage() const { return Image.Get(nullptr); }
	void SetImage(TAttribute<const FSlateBrush*> InImage) { Image = InImage; }
	/** The tint now (re-read from its binding). */
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity.Get(); }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColor) { ColorAndOpacity = InColor; }
	void SetDesiredSizeOverride(TAttribute<TOptional<FVector2D>> InSize) { DesiredSizeOverride = InSize; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	TAttribute<const FSlateBrush*> Image;
	TAttribute<FSlateColor> ColorAndOpacity;
	/* The optional inside the attribute lets a binding give no override on some calls. */
	TAttribute<TOptional<FVector2D>> DesiredSizeOverride;
	FPointerEventHandler OnMouseButtonDownHandler;
};
