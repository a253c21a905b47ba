#pragma once

#include "Framework/SlateDelegates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SScrollBar.h"
#include "Widgets/SPanel.h"

/**
 * Slots stacked vertically in a clipped view that scrolls with the mouse wheel or a scroll bar:
 * its own bar at the right edge when the content overflows, or an external one given to it.
 */
class SScrollBox : public SPanel
{
public:
	/** A scroll box slot. */
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	};

	/** A slot being added at run time; it joins the box at the end of the statement. */
	class FScopedWidgetSlotArguments : public FSlot
	{
	public:
		explicit FScopedWidgetSlotArguments(TPanelChildren<FSlot>& InSlots) : Slots(InSlots) {}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		~FScopedWidgetSlotArguments() { Slots.Add(std::move(static_cast<FSlot&>(*this))); }

	private:
		TPanelChildren<FSlot>& Slots;
	};

	SLATE_BEGIN_ARGS(SScrollBox)
	    : _Style(nullptr), _ScrollBarStyle(nullptr), _Orientation(Orient_Vertical),
	      _ScrollBarVisibility(EVisibility::Visible), _ScrollBarAlwaysVisible(false),
	      _ScrollBarThickness(FVector2D(8, 8)), _ScrollBarPadding(FMargin(2.f)), _ConsumeMouseWheel(true)
	{
	}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_STYLE_ARGUMENT(FScrollBarStyle, Style)
	SLATE_STYLE_ARGUMENT(FScrollBarStyle, ScrollBarStyle)
	SLATE_ARGUMENT(TSharedPtr<SScrollBar>, ExternalScrollbar)
	SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_ARGUMENT(EVisibility, ScrollBarVisibility)
	SLATE_ARGUMENT(bool, ScrollBarAlwaysVisible)
	SLATE_ARGUMENT(FVector2D, ScrollBarThickness)
	SLATE_ARGUMENT(FMargin, ScrollBarPadding)
	SLATE_ARGUMENT(bool, ConsumeMouseWheel)
	SLATE_EVENT(FOnUserScrolled, OnUserScrolled)
	SLATE_END_ARGS()

	/** A new slot for "+ SScrollBox::Slot()". */
	static FSlot Slot() { return FSlot(); }

	SScrollBox();
	void Construct(const FArguments& InArgs);
	virtual FChildren* GetChildren() override { return &AllChildren; }

	FScopedWidgetSlotArguments AddSlot() { return FScopedWidgetSlotArguments(Slots); }
	void RemoveSlot(const TSharedRef<SWidget>& Widget) { Slots.Remove(Widget); }
	void ClearChildren() { Slots.Empty(); }
	int32 NumSlots() const { return Slots.Num(); }

	/** The distance scrolled from the top, in slate units. */
	float GetScrollOffset() const { return ScrollOffset; }
	/** The offset at which the end of the content is in view. */
	float GetScrollOffsetOfEnd() const { return FMath::Max(0.f, ContentHeight - ViewHeight); }
	void SetScrollOffset(float NewOffset);
	void ScrollToStart() { SetScrollOffset(0); }
	/** Scrolls to the end; the end is taken again at each layout until the view scrolls elsewhere. */
	void ScrollToEnd();
	/** Whether a scroll to the end is in force (until the view scrolls elsewhere). */
	bool IsScrollToEndPending() const { return bScrollToEndPending; }
	/** The fraction of the content in view. */
	float GetViewFraction() const { return ContentHeight > 0 ? FMath::Min(1.f, ViewHeight / ContentHeight) : 1.f; }
	float GetViewOffsetFraction() const { return ContentHeight > 0 ? ScrollOffset / ContentHeight : 0.f; }

	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

private:
	/** The content slots, then the box's own bar when it has one. */
	class FScrollChildren : public FChildren
	{
	public:
		explicit FScrollChildren(SScrollBox& InOwner) : Owner(InOwner) {}
		virtual int32 Num() const override { return Owner.Slots.Num() + (Owner.InternalBar ? 1 : 0); }
		virtual TSharedRef<SWidget> GetChildAt(int32 Index) override
		{
			return Index < Owner.Slots.Num() ? Owner.Slots.GetChildAt(Index) : Owner.InternalBar.ToSharedRef();
		}
		virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override
		{
			return Index < Owner.Slots.Num() ? Owner.Slots.GetChildAt(Index) : Owner.InternalBar.ToSharedRef();
		}

	private:
		SScrollBox& Owner;
	};

	void OnBarScrolled(float OffsetFraction);
	float MeasureContentHeight() const;

	TPanelChildren<FSlot> Slots;
	FScrollChildren AllChildren;
	TSharedPtr<SScrollBar> InternalBar;
	TSharedPtr<SScrollBar> ExternalBar;
	FOnUserScrolled OnUserScrolled;
	bool bScrollBarAlwaysVisible = false;
	bool bConsumeMouseWheel = true;
	EVisibility ScrollBarVisibility = EVisibility::Visible;
	mutable float ScrollOffset = 0;
	mutable float ContentHeight = 0;
	mutable float ViewHeight = 0;
	mutable bool bScrollToEndPending = false;
};
