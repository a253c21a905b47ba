#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/**
 * Slots laid out in a row that wraps onto new lines when the next slot does not fit, at the
 * preferred width or (UseAllottedSize) at the width the box was given. InnerSlotPadding separates
 * slots on a line (X) and lines (Y). A FillEmptySpace slot takes the rest of its line.
 */
class SWrapBox : public SPanel
{
public:
	/** A wrap box slot. */
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	public:
		FSlot& FillEmptySpace(bool bInFill)
		{
			bFillEmptySpace = bInFill;
			return *this;
		}
		FSlot& FillLineWhenSizeLessThan(TOptional<float> InSize)
		{
			FillLineWhenWidthLessThan = InSize;
			return *this;
		}
		FSlot& ForceNewLine(bool bInForce)
		{
			bForceNewLine = bInForce;
			return *this;
		}

		bool bFillEmptySpace = false;
		bool bForceNewLine = false;
		TOptional<float> FillLineWhenWidthLessThan;
	};

	SLATE_BEGIN_ARGS(SWrapBox)
	    : _PreferredSize(100.f), _HAlign(HAlign_Left), _InnerSlotPadding(FVector2D(0, 0)), _UseAllottedSize(false),
	      _Orientation(Orient_Horizontal)
	{
	}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_ATTRIBUTE(float, PreferredSize)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(FVector2D, InnerSlotPadding)
	SLATE_ARGUMENT(bool, UseAllottedSize)
	SLATE_ARGUMENT(EOrientation, Orientation)
	SLATE_END_ARGS()

	/** A new slot for "+ SWrapBox::Slot()". */
	static FSlot Slot() { return FSlot(); }

	/** A slot being added at run time; it joins the box at the end of the statement. */
	class FScopedWidgetSlotArguments : public FSlot
	{
	public:
		explicit FScopedWidgetSlotArguments(TPanelChildren<FSlot>& InChildren) : Children(InChildren) {}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		~FScopedWidgetSlotArguments() { Children.Add(std::move(static_cast<FSlot&>(*this))); }

	private:
		TPanelChildren<FSlot>& Children;
	};

	void Construct(const FArguments& InArgs);
	virtual FChildren* GetChildren() override { return &Children; }

	FScopedWidgetSlotArguments AddSlot() { return FScopedWidgetSlotArguments(Children); }
	int32 RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.Remove(Widget); }
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }
	void SetInnerSlotPadding(FVector2D InPadding) { InnerSlotPadding = InPadding; }
	void SetWrapSize(TAttribute<float> InSize) { PreferredSize = InSize; }
	void SetUseAllottedSize(bool bInUse) { bUseAllottedSize = bInUse; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

private:
	/** Where one slot goes: its slot area (padding included) in the box. */
	struct FPlacement
	{
		int32 SlotIndex;
		FVector2D Offset;
		FVector2D Size;
	};
	/** Breaks the slots into lines at Width; returns the placements and the size they cover. */
	FVector2D PlaceSlots(float Width, TArray<FPlacement>& OutPlacements) const;

	TPanelChildren<FSlot> Children;
	TAttribute<float> PreferredSize;
	EHorizontalAlignment LineAlignment = HAlign_Left;
	FVector2D InnerSlotPadding = FVector2D(0, 0);
	bool bUseAllottedSize = false;
	EOrientation Orientation = Orient_Horizontal;
	mutable float LastAllottedWidth = 0;
};
