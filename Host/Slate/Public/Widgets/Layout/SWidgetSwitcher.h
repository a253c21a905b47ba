#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Several slots of which only the active one is laid out, drawn, ticked and hit. */
class SWidgetSwitcher : public SPanel
{
public:
	/** A switcher slot: padding and alignment. */
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	};

	SLATE_BEGIN_ARGS(SWidgetSwitcher) : _WidgetIndex(0) {}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_ATTRIBUTE(int32, WidgetIndex)
	SLATE_END_ARGS()

	/** A new slot for "+ SWidgetSwitcher::Slot()". */
	static FSlot Slot() { return FSlot(); }

	SWidgetSwitcher();
	void Construct(const FArguments& InArgs);
	virtual FChildren* GetChildren() override { return &ActiveChild; }

	/** Shows the slot at Index (nothing when out of range). */
	void SetActiveWidgetIndex(int32 Index) { WidgetIndex = Index; }
	int32 GetActiveWidgetIndex() const { return WidgetIndex.Get(); }
	/** Shows the slot holding Widget. */
	void SetActiveWidget(const TSharedRef<SWidget>& Widget);
	/** The shown widget, or null. */
	TSharedPtr<SWidget> GetActiveWidget() const;
	TSharedPtr<SWidget> GetWidget(int32 Index) const;
	int32 GetWidgetIndex(const TSharedRef<SWidget>& Widget) const;
	int32 GetNumWidgets() const { return AllChildren.Num(); }
	/** Adds a slot at the end (or at Index) and returns it. */
	FSlot& AddSlot(int32 Index = INDEX_NONE);
	int32 RemoveSlot(const TSharedRef<SWidget>& Widget) { return AllChildren.Remove(Widget); }
	/** Every slot's widget, shown or not. */
	FChildren* GetAllChildren() { return &AllChildren; }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

private:
	/** The active slot as the only child. */
	class FActiveChild : public FChildren
	{
	public:
		explicit FActiveChild(SWidgetSwitcher& InOwner) : Owner(InOwner) {}
		virtual int32 Num() const override { return Owner.GetActiveSlot() ? 1 : 0; }
		virtual TSharedRef<SWidget> GetChildAt(int32) override { return Owner.GetActiveSlot()->GetWidget(); }
		virtual TSharedRef<const SWidget> GetChildAt(int32) const override
		{
			return Owner.GetActiveSlot()->GetWidget();
		}

	private:
		SWidgetSwitcher& Owner;
	};

	const FSlot* GetActiveSlot() const;

	TPanelChildren<FSlot> AllChildren;
	FActiveChild ActiveChild;
	TAttribute<int32> WidgetIndex;
};
