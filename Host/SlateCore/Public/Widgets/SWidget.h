#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderTransform.h"
#include "Types/SlateEnums.h"

struct FSlateBaseNamedArgs;

/** A handler of a mouse event on a widget (SBorder's OnMouseButtonDown, for example). */
DECLARE_DELEGATE_RetVal_TwoParams(FReply, FPointerEventHandler, const FGeometry&, const FPointerEvent&);

/**
 * Base of every widget. A layout pass first asks each widget for its desired size (children
 * first, SlatePrepass), then each widget arranges its children in the space it was given
 * (ArrangeChildren). Painting, input and ticks walk the arranged tree.
 */
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget();
	virtual ~SWidget();
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	/** Applies the arguments every widget takes (visibility, enabled state, tool tip, cursor, opacity, tag). */
	void SWidgetConstruct(const FSlateBaseNamedArgs& Args);
	/** Records the widget's type name, from SNew. */
	void SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 InLine);

	// Layout.

	/** Computes the desired sizes of the children and then of this widget. */
	void SlatePrepass(float InLayoutScaleMultiplier = 1.f);
	/** The size computed by the last prepass (zero when collapsed). */
	FVector2D GetDesiredSize() const { return DesiredSize; }
	/** Arranges the visible children in AllottedGeometry. */
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
	virtual FChildren* GetChildren() = 0;
	/** Paints this widget and its children; returns the highest layer used. */
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	            bool bParentEnabled) const;
	/** Called once per frame with the widget's geometry. */
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime);
	/** The geometry of the last tick or layout (zero size before the first). */
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	/** Host: records the geometry a layout, tick or paint pass gave the widget. */
	void HostSetCachedGeometry(const FGeometry& InGeometry) const { CachedGeometry = InGeometry; }

	// Input.

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
	virtual void OnMouseCaptureLost();
	/** The cursor this widget wants; by default its Cursor attribute, if set. */
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent);
	virtual bool SupportsKeyboardFocus() const { return false; }

	/** Whether the mouse is over this widget. */
	virtual bool IsHovered() const { return bIsHovered; }
	bool IsDirectlyHovered() const { return bIsHovered; }
	/** Host: set by input routing as the mouse enters and leaves. */
	void HostSetHovered(bool bHovered) { bIsHovered = bHovered; }
	bool HasMouseCapture() const;
	bool HasKeyboardFocus() const;
	bool HasAnyUserFocus() const { return HasKeyboardFocus(); }

	// Attributes.

	EVisibility GetVisibility() const { return Visibility.Get(); }
	void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = InVisibility; }
	/** Whether this widget is enabled (its own attribute; parents are not asked). */
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetEnabled(TAttribute<bool> InEnabledState) { EnabledState = InEnabledState; }
	/** Whether this widget and every parent is enabled. */
	bool IsEnabledInTree() const;
	void SetToolTipText(const TAttribute<FText>& InToolTipText) { ToolTipText = InToolTipText; }
	/** Host: the tool tip text (re-read from its binding). */
	FText GetToolTipText() const { return ToolTipText.Get(FText::GetEmpty()); }
	bool HasToolTip() const { return ToolTipText.IsSet(); }
	void SetCursor(const TAttribute<TOptional<EMouseCursor::Type>>& InCursor) { Cursor = InCursor; }
	TOptional<EMouseCursor::Type> GetCursor() const { return Cursor.Get(TOptional<EMouseCursor::Type>()); }
	float GetRenderOpacity() const { return RenderOpacity; }
	void SetRenderOpacity(float InOpacity) { RenderOpacity = InOpacity; }
	/** Moves (and scales) the widget after layout, for drawing and hit testing; layout is unchanged. */
	void SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform) { RenderTransform = InTransform; }
	TOptional<FSlateRenderTransform> GetRenderTransform() const
	{
		return RenderTransform.Get(TOptional<FSlateRenderTransform>());
	}
	EWidgetClipping GetClipping() const { return Clipping; }
	void SetClipping(EWidgetClipping InClipping) { Clipping = InClipping; }
	FName GetTag() const { return Tag; }
	void SetTag(FName InTag) { Tag = InTag; }

	/** The type name given to SNew ("STextBlock", "SListView<TSharedPtr<FString>>"). */
	FName GetType() const { return TypeName; }
	FString GetTypeAsString() const { return TypeName.ToString(); }
	FString ToString() const { return GetTypeAsString(); }

	/** The widget that arranged this one in the last layout pass. */
	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidget.Pin(); }
	void AssignParentWidget(TSharedPtr<SWidget> InParent) { ParentWidget = InParent; }

	/** Requests a new layout or paint; Host lays out on every pass, so this changes nothing. */
	void Invalidate(EInvalidateWidgetReason InvalidateReason) {}
	/** Requests the widget be painted every frame; every frame is painted here. */
	void SetCanTick(bool bInCanTick) { bCanTick = bInCanTick; }
	bool GetCanTick() const { return bCanTick; }

protected:
	/** The size this widget wants, its children's desired sizes being known. */
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	/** Places the children in AllottedGeometry. */
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
	/** Emits this widget's draw elements and paints its children. */
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const = 0;
	/** Whether the widget should draw as enabled, given its parent's state. */
	bool ShouldBeEnabled(bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }
	/** Paints arranged children in order, each one layer above the last when bIncrementLayer. */
	int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren,
	                            const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	                            int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	TAttribute<bool> EnabledState = true;
	TAttribute<FText> ToolTipText;
	TAttribute<TOptional<EMouseCursor::Type>> Cursor;
	TAttribute<TOptional<FSlateRenderTransform>> RenderTransform;
	float RenderOpacity = 1.f;
	EWidgetClipping Clipping = EWidgetClipping::Inherit;
	FName Tag;

private:
	FName TypeName;
	FVector2D DesiredSize = FVector2D(0, 0);
	mutable FGeometry CachedGeometry;
	TWeakPtr<SWidget> ParentWidget;
	bool bIsHovered = false;
	bool bCanTick = true;
};
