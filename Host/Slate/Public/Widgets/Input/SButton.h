/*
 * Declares a button widget that holds one content widget in its child slot and paints the brush
 * that its FButtonStyle gives for its current state. The mouse overrides keep bIsPressed up to
 * date, and IsPressed reports it. SimulateClick lets code call OnClicked without any mouse events.
 * Padding, colour and size scale are attributes, so bound values are read again whenever they are
 * queried.
 */
#pragma once

#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A clickable area over the style's brush for its state (normal, hovered, pressed, disabled).
 * A press captures the mouse; releasing it over the button calls OnClicked.
 */
class SButton : public SCompoundWidget
{
public:
	/* With nothing set, the button has no style pointer, content filling its area, 4 by 2 padding,
	   a white tint, a size scale of 1, and it accepts keyboard focus. */
	SLATE_BEGIN_ARGS(SButton)
	    : _ButtonStyle(nullptr), _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _ContentPadding(FMargin(4, 2)),
	      _ButtonColorAndOpacity(FLinearColor::White), _DesiredSizeScale(FVector2D(1, 1)), _IsFocusable(true)
	{
	}
	/* The default slot is the button's content; SetContent later replaces that same child slot. */
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
	SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_EVENT(FOnClicked, OnClicked)
	SLATE_EVENT(FSimpleDelegate, OnPressed)
	SLATE_EVENT(FSimpleDelegate, OnReleased)
	SLATE_EVENT(FSimpleDelegate, OnHovered)
	SLATE_EVENT(FSimpleDelegate, OnUnhovered)
	SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
	SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
	SLATE_ATTRIBUTE(FVector2D, DesiredSizeScale)
	SLATE_ARGUMENT(bool, IsFocusable)
	SLATE_END_ARGS()

	SButton();
	void Construct(const FArguments& InArgs);

	/** Whether the button is held down. */
	bool IsPressed() const { return bIsPressed; }
	/* Replaces whatever the child slot held, including content given at construction. */
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetButtonStyle(const FButtonStyle* InStyle);
	/* Stores the attribute itself, so a binding passed here keeps being read after this call. */
	void SetContentPadding(TAttribute<FMargin> InPadding) { ContentPadding = InPadding; }
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = InOnClicked; }
	/* Writes the same attribute that the ButtonColorAndOpacity argument fills, so
	   GetButtonColorAndOpacity returns what was set here. */
	void SetBorderBackgroundColor(TAttribute<FSlateColor> InColor) { ButtonColorAndOpacity = InColor; }
	/** The button colour now (re-read from its binding). */
	FSlateColor GetButtonColorAndOpacity() const { return ButtonColorAndOpacity.Get(); }
	/** The brush for the button's state now. */
	const FSlateBrush* GetBorderImage() const;
	/** Calls OnClicked as a completed click would; returns its reply. */
	FReply SimulateClick();

	/* Press, release, hover and capture-loss overrides together drive bIsPressed and the
	   OnPressed, OnReleased, OnHovered and OnUnhovered delegates. */
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	virtual void OnMouseCaptureLost() override;
	/* Focusability is the stored bIsFocusable flag rather than an attribute, so it is fixed until
	   that field changes. */
	virtual bool SupportsKeyboardFocus() const override { return bIsFocusable; }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	FMargin GetCombinedPadding() const;

	/* Null until a style is supplied, either through the ButtonStyle argument or SetButtonStyle. */
	const FButtonStyle* Style = nullptr;
	TAttribute<FMargin> ContentPadding;
	TAttribute<FSlateColor> ButtonColorAndOpacity;
	/* Read during desired-size computation; as an attribute, a bound scale is read again on every
	   layout. */
	TAttribute<FVector2D> DesiredSizeScale;
	FOnClicked OnClicked;
	FSimpleDelegate OnPressed;
	FSimpleDelegate OnReleased;
	FSimpleDelegate OnHovered;
	FSimpleDelegate OnUnhovered;
	/* The held-down state that IsPressed reports. */
	bool bIsPressed = false;
	bool bIsFocusable = true;
};
