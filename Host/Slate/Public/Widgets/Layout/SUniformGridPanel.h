#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** A grid of equal cells: as many columns and rows as the slots name, each cell padded by SlotPadding. */
class SUniformGridPanel : public SPanel
{
public:
	/** A cell of the grid at a column and row. */
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	public:
		FSlot(int32 InColumn = 0, int32 InRow = 0) : Column(InColumn), Row(InRow) {}
		int32 GetColumn() const { return Column; }
		int32 GetRow() const { return Row; }

	private:
		int32 Column;
		int32 Row;
	};

	/** A slot being added at run time; it joins the grid at the end of the statement. */
	class FScopedWidgetSlotArguments : public FSlot
	{
	public:
		FScopedWidgetSlotArguments(TPanelChildren<FSlot>& InChildren, int32 InColumn, int32 InRow)
		    : FSlot(InColumn, InRow), Children(InChildren)
		{
		}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		~FScopedWidgetSlotArguments() { Children.Add(std::move(static_cast<FSlot&>(*this))); }

	private:
		TPanelChildren<FSlot>& Children;
	};

	SLATE_BEGIN_ARGS(SUniformGridPanel)
	    : _SlotPadding(FMargin(0)), _MinDesiredSlotWidth(0.f), _MinDesiredSlotHeight(0.f)
	{
	}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_ATTRIBUTE(FMargin, SlotPadding)
	SLATE_ATTRIBUTE(float, MinDesiredSlotWidth)
	SLATE_ATTRIBUTE(float, MinDesiredSlotHeight)
	SLATE_END_ARGS()

	/** A new slot for "+ SUniformGridPanel::Slot(Column, Row)". */
	static FSlot Slot(int32 Column, int32 Row) { return FSlot(Column, Row); }

	SUniformGridPanel();
	void Construct(const FArguments& InArgs);
	virtual FChildren* GetChildren() override { return &Children; }

	/** Adds a cell at Column, Row. */
	FScopedWidgetSlotArguments AddSlot(int32 Column, int32 Row)
	{
		return FScopedWidgetSlotArguments(Children, Column, Row);
	}
	bool RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget) != INDEX_NONE; }
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }
	void SetSlotPadding(TAttribute<FMargin> InSlotPadding) { SlotPadding = InSlotPadding; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

private:
	/** Columns and rows the slots span. */
	FIntPoint GetGridSize() const;

	TPanelChildren<FSlot> Children;
	TAttribute<FMargin> SlotPadding;
	TAttribute<float> MinDesiredSlotWidth;
	TAttribute<float> MinDesiredSlotHeight;
};
