#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Children stacked on top of each other, each aligned in the whole area; later slots draw on top. */
class SOverlay : public SPanel
{
public:
	/** An overlay slot: padding, alignment and a z-order. */
	class FOverlaySlot : public TBasicLayoutSlot<FOverlaySlot>
	{
	public:
		int32 ZOrder = 0;
	};

	/** A slot being added at run time; it joins the overlay at the end of the statement. */
	class FScopedWidgetSlotArguments : public FOverlaySlot
	{
	public:
		FScopedWidgetSlotArguments(SOverlay& InOwner, int32 InZOrder) : Owner(InOwner) { ZOrder = InZOrder; }
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		~FScopedWidgetSlotArguments() { Owner.InsertByZOrder(std::move(static_cast<FOverlaySlot&>(*this))); }

	private:
		SOverlay& Owner;
	};

	SLATE_BEGIN_ARGS(SOverlay) {}
	SLATE_SLOT_ARGUMENT(FOverlaySlot, Slots)
	SLATE_END_ARGS()

	/** A new slot for "+ SOverlay::Slot()". */
	static FOverlaySlot Slot(int32 ZOrder = 0)
	{
		FOverlaySlot Result;
		Result.ZOrder = ZOrder;
		return Result;
	}

	void Construct(const FArguments& InArgs);
	virtual FChildren* GetChildren() override { return &Children; }

	/** Adds a slot; with a z-order it goes after the slots of lower or equal order, else on top. */
	FScopedWidgetSlotArguments AddSlot(int32 ZOrder = INDEX_NONE) { return FScopedWidgetSlotArguments(*this, ZOrder); }
	bool RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.Remove(Widget) >= 0; }
	void ClearChildren() { Children.Empty(); }
	int32 GetNumWidgets() const { return Children.Num(); }
	/** Host: appends a slot keeping the z-order sorted. */
	void InsertByZOrder(FOverlaySlot&& InSlot);

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

	TPanelChildren<FOverlaySlot> Children;
};
