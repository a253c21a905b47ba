#pragma once

// Children of widgets: the FChildren interface, the slot base, and panel children that own their slots.

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"
#include <memory>
#include <vector>

class SWidget;

/** The empty widget every unfilled slot holds. */
class SNullWidget
{
public:
	/** The one shared empty widget: it draws nothing and takes no space. */
	static TSharedRef<SWidget> NullWidget;
};

/** The children of a widget, as a widget walks them for layout, painting and input. */
class FChildren
{
public:
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;
};

/** No children (leaf widgets). */
class FNoChildren : public FChildren
{
public:
	virtual int32 Num() const override { return 0; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
	static FNoChildren NoChildrenInstance;
};

/** A slot holding one widget; SlotType is the concrete slot so that chained setters keep their type. */
template <typename SlotType> class TSlotBase
{
public:
	TSlotBase() : Widget(SNullWidget::NullWidget) {}
	virtual ~TSlotBase() = default;

	/** Puts a widget in the slot. */
	SlotType& operator[](TSharedRef<SWidget> InWidget)
	{
		Widget = InWidget;
		return static_cast<SlotType&>(*this);
	}
	/** Stores the address this slot ends up at once a panel owns it. */
	SlotType& Expose(SlotType*& OutVarToInit)
	{
		ExposedSlot = &OutVarToInit;
		OutVarToInit = static_cast<SlotType*>(this);
		return static_cast<SlotType&>(*this);
	}
	void AttachWidget(TSharedRef<SWidget> InWidget) { Widget = InWidget; }
	TSharedRef<SWidget> DetachWidget()
	{
		TSharedRef<SWidget> Old = Widget;
		Widget = SNullWidget::NullWidget;
		return Old;
	}
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }

	/** Called once the slot has its final address. */
	void HostSettle()
	{
		if (ExposedSlot)
		{
			*ExposedSlot = static_cast<SlotType*>(this);
			ExposedSlot = nullptr;
		}
	}

private:
	TSharedRef<SWidget> Widget;
	SlotType** ExposedSlot = nullptr;
};

/** Slot fields shared by most panels: padding and alignment. */
template <typename SlotType> class TBasicLayoutSlot : public TSlotBase<SlotType>
{
public:
	SlotType& Padding(const TAttribute<FMargin>& InPadding)
	{
		SlotPadding = InPadding;
		return static_cast<SlotType&>(*this);
	}
	SlotType& Padding(float Uniform) { return Padding(FMargin(Uniform)); }
	SlotType& Padding(float Horizontal, float Vertical) { return Padding(FMargin(Horizontal, Vertical)); }
	SlotType& Padding(float L, float T, float R, float B) { return Padding(FMargin(L, T, R, B)); }
	SlotType& HAlign(EHorizontalAlignment InAlign)
	{
		HAlignment = InAlign;
		return static_cast<SlotType&>(*this);
	}
	SlotType& VAlign(EVerticalAlignment InAlign)
	{
		VAlignment = InAlign;
		return static_cast<SlotType&>(*this);
	}
	void SetPadding(const TAttribute<FMargin>& InPadding) { SlotPadding = InPadding; }
	void SetHorizontalAlignment(EHorizontalAlignment InAlign) { HAlignment = InAlign; }
	void SetVerticalAlignment(EVerticalAlignment InAlign) { VAlignment = InAlign; }
	FMargin GetPadding() const { return SlotPadding.Get(); }
	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

	TAttribute<FMargin> SlotPadding = FMargin(0);
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
};

/** Children that own a list of slots of one type. */
template <typename SlotType> class TPanelChildren : public FChildren
{
public:
	virtual int32 Num() const override { return int32(Slots.size()); }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

	/** Appends a slot and gives it its final address. */
	SlotType& Add(SlotType&& InSlot) { return Insert(std::move(InSlot), Num()); }
	SlotType& Insert(SlotType&& InSlot, int32 Index)
	{
		Index = FMath::Clamp(Index, 0, Num());
		auto It = Slots.insert(Slots.begin() + Index, std::make_unique<SlotType>(std::move(InSlot)));
		(*It)->HostSettle();
		return **It;
	}
	/** Removes the slot holding Widget; returns its index or -1. */
	int32 Remove(const TSharedRef<SWidget>& Widget)
	{
		for (size_t Index = 0; Index < Slots.size(); ++Index)
		{
			if (&Slots[Index]->GetWidget().Get() == &Widget.Get())
			{
				Slots.erase(Slots.begin() + Index);
				return int32(Index);
			}
		}
		return -1;
	}
	void RemoveAt(int32 Index) { Slots.erase(Slots.begin() + Index); }
	void Empty() { Slots.clear(); }
	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }

private:
	std::vector<std::unique_ptr<SlotType>> Slots;
};

/** One child in a slot with padding and alignment (compound widgets and borders). */
class FSimpleSlot : public FChildren, public TBasicLayoutSlot<FSimpleSlot>
{
public:
	virtual int32 Num() const override { return 1; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { return GetWidget(); }
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return GetWidget(); }
};
