#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/**
 * A row or column of slots. Auto slots take their child's desired size; fill slots share what is
 * left in proportion to their coefficients. Padding is added around each child, and each child is
 * aligned in its slot.
 */
class SBoxPanel : public SPanel
{
public:
	/** A box slot; the width names apply to rows and the height names to columns. */
	class FSlot : public TBasicLayoutSlot<FSlot>
	{
	public:
		enum class ESizeRule : uint8
		{
			Auto,
			Stretch,
		};

		FSlot& AutoWidth() { return SetAuto(); }
		FSlot& AutoHeight() { return SetAuto(); }
		FSlot& FillWidth(const TAttribute<float>& Coefficient) { return SetFill(Coefficient); }
		FSlot& FillHeight(const TAttribute<float>& Coefficient) { return SetFill(Coefficient); }
		FSlot& MaxWidth(const TAttribute<float>& InMax)
		{
			MaxSize = InMax;
			return *this;
		}
		FSlot& MaxHeight(const TAttribute<float>& InMax)
		{
			MaxSize = InMax;
			return *this;
		}
		void SetAutoWidth() { SetAuto(); }
		void SetAutoHeight() { SetAuto(); }
		void SetFillWidth(const TAttribute<float>& Coefficient) { SetFill(Coefficient); }
		void SetFillHeight(const TAttribute<float>& Coefficient) { SetFill(Coefficient); }
		void SetMaxWidth(const TAttribute<float>& InMax) { MaxSize = InMax; }
		void SetMaxHeight(const TAttribute<float>& InMax) { MaxSize = InMax; }

		ESizeRule GetSizeRule() const { return SizeRule; }
		float GetSizeValue() const { return SizeValue.Get(); }
		float GetMaxSize() const { return MaxSize.Get(0.f); }

	private:
		FSlot& SetAuto()
		{
			SizeRule = ESizeRule::Auto;
			return *this;
		}
		FSlot& SetFill(const TAttribute<float>& Coefficient)
		{
			SizeRule = ESizeRule::Stretch;
			SizeValue = Coefficient;
			return *this;
		}

		ESizeRule SizeRule = ESizeRule::Stretch;
		TAttribute<float> SizeValue = 1.f;
		TAttribute<float> MaxSize = 0.f;
	};

	/** A slot being added at run time; it joins the box at the end of the statement. */
	class FScopedWidgetSlotArguments : public FSlot
	{
	public:
		FScopedWidgetSlotArguments(TPanelChildren<FSlot>& InChildren, int32 InIndex)
		    : Children(InChildren), Index(InIndex)
		{
		}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		~FScopedWidgetSlotArguments()
		{
			Children.Insert(std::move(static_cast<FSlot&>(*this)), Index < 0 ? Children.Num() : Index);
		}

	private:
		TPanelChildren<FSlot>& Children;
		int32 Index;
	};

	virtual FChildren* GetChildren() override { return &Children; }

	/** Adds a slot at the end. */
	FScopedWidgetSlotArguments AddSlot() { return FScopedWidgetSlotArguments(Children, -1); }
	/** Adds a slot at Index. */
	FScopedWidgetSlotArguments InsertSlot(int32 Index) { return FScopedWidgetSlotArguments(Children, Index); }
	/** Removes the slot holding Widget; returns its index or -1. */
	int32 RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.Remove(Widget); }
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }
	FSlot& GetSlot(int32 Index) { return Children[Index]; }
	const FSlot& GetSlot(int32 Index) const { return Children[Index]; }

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}

	void AddSlots(std::vector<FSlot>& InSlots);
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

/** A row of slots. */
class SHorizontalBox : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;

	SLATE_BEGIN_ARGS(SHorizontalBox) {}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
	/** A new slot for "+ SHorizontalBox::Slot()". */
	static FSlot Slot() { return FSlot(); }
	void Construct(const FArguments& InArgs) { AddSlots(InArgs._Slots); }
};

/** A column of slots. */
class SVerticalBox : public SBoxPanel
{
public:
	using FSlot = SBoxPanel::FSlot;

	SLATE_BEGIN_ARGS(SVerticalBox) {}
	SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
	/** A new slot for "+ SVerticalBox::Slot()". */
	static FSlot Slot() { return FSlot(); }
	void Construct(const FArguments& InArgs) { AddSlots(InArgs._Slots); }
};
