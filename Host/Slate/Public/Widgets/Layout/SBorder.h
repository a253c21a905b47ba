/*
 * Draws one child over a brush. The child sits in the compound widget's ChildSlot, which also
 * holds its padding and alignment, while brush, background colour, desired-size scale and disabled
 * effect are attributes kept on the widget and re-read whenever their Get runs. The four mouse
 * handlers are stored delegates beside the overridden mouse events. The arguments struct writes
 * its brush setters by hand so that any of them clears _bUseDefaultBorderImage.
 */
#pragma once

#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** One child drawn over a brush, tinted by a background colour; padding 2 unless given. */
class SBorder : public SCompoundWidget
{
public:
	/* Defaults: fill on both axes, padding 2 on every side, white tints, a foreground inherited
	   from the parent (UseForeground), a size scale of 1 by 1, the disabled effect shown, and the
	   default brush flag set. */
	SLATE_BEGIN_ARGS(SBorder)
	    : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(2.f)), _BorderImage(nullptr),
	      _BorderBackgroundColor(FLinearColor::White), _ForegroundColor(FSlateColor::UseForeground()),
	      _ColorAndOpacity(FLinearColor::White), _DesiredSizeScale(FVector2D(1, 1)), _ShowEffectWhenDisabled(true),
	      _bUseDefaultBorderImage(true)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
	SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
	SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(FVector2D, DesiredSizeScale)
	SLATE_ATTRIBUTE(bool, ShowEffectWhenDisabled)
	SLATE_EVENT(FPointerEventHandler, OnMouseButtonDown)
	SLATE_EVENT(FPointerEventHandler, OnMouseButtonUp)
	SLATE_EVENT(FPointerEventHandler, OnMouseMove)
	SLATE_EVENT(FPointerEventHandler, OnMouseDoubleClick)

	/** The brush drawn behind the content (the application style's "Border" when not given). */
	TAttribute<const FSlateBrush*> _BorderImage;
	/* Starts true and is cleared by every BorderImage setter, even one given nullptr, so a null
	   brush passed on purpose can be told apart from no brush passed at all. */
	bool _bUseDefaultBorderImage;
	/* Written by hand rather than with SLATE_ATTRIBUTE so that setting the brush also clears the
	   default flag; returns the arguments for chaining. */
	FArguments& BorderImage(const TAttribute<const FSlateBrush*>& InBrush)
	{
		_BorderImage = InBrush;
		_bUseDefaultBorderImage = false;
		return *this;
	}
	/* Turns any callable into a lambda-bound attribute, evaluated each time the brush is read, and
	   goes through BorderImage so the default flag is cleared as well. */
	template <typename F> FArguments& BorderImage_Lambda(F&& Fn)
	{
		return BorderImage(TAttribute<const FSlateBrush*>::CreateLambda(std::forward<F>(Fn)));
	}
	/* Binds Method on Obj as the brush getter; it is only offered where the
	   CHostSharedAttributeGetter constraint holds for those types, and it also clears the default
	   flag. */
	template <typename U, typename M>
	requires CHostSharedAttributeGetter<const FSlateBrush*, U, M> FArguments& BorderImage(U* Obj, M Method)
	{
		return BorderImage(TAttribute<const FSlateBrush*>::CreateBound(Obj, Method));
	}
	SLATE_END_ARGS()

	SBorder();
	void Construct(const FArguments& InArgs);

	/* Replaces the widget held in ChildSlot; padding and alignment are kept on the slot itself. */
	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void ClearContent() { ChildSlot.DetachWidget(); }
	void SetBorderBackgroundColor(TAttribute<FSlateColor> InColor) { BorderBackgroundColor = InColor; }
	/** The background colour now (re-read from its binding). */
	FSlateColor GetBorderBackgroundColor() const { return BorderBackgroundColor.Get(); }
	void SetBorderImage(TAttribute<const FSlateBrush*> InBrush) { BorderImage = InBrush; }
	/** The brush now (re-read from its binding). */
	const FSlateBrush* GetBorderImage() const { return BorderImage.Get(nullptr); }
	/* Padding is stored on ChildSlot, not on the widget, so this and GetPadding read and write the
	   slot. */
	void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.SetPadding(InPadding); }
	FMargin GetPadding() const { return ChildSlot.GetPadding(); }
	void SetHAlign(EHorizontalAlignment InAlign) { ChildSlot.SetHorizontalAlignment(InAlign); }
	void SetVAlign(EVerticalAlignment InAlign) { ChildSlot.SetVerticalAlignment(InAlign); }
	void SetDesiredSizeScale(TAttribute<FVector2D> InScale) { DesiredSizeScale = InScale; }
	void SetShowEffectWhenDisabled(TAttribute<bool> InShow) { ShowDisabledEffect = InShow; }
	/* Only the button-down handler has a setter here; the up, move and double-click handlers come
	   only from the arguments. */
	void SetOnMouseButtonDown(FPointerEventHandler InHandler) { MouseButtonDownHandler = InHandler; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
	TAttribute<FVector2D> DesiredSizeScale;
	TAttribute<bool> ShowDisabledEffect;
	FPointerEventHandler MouseButtonDownHandler;
	FPointerEventHandler MouseButtonUpHandler;
	FPointerEventHandler MouseMoveHandler;
	FPointerEventHandler MouseDoubleClickHandler;
};
