/*
 * Holds many child slots but sizes and arranges only the one at WidgetIndex, an attribute read
 * again on every query. An out-of-range index leaves nothing active, so the switcher asks for zero
 * size and arranges nothing. Widgets are matched by identity, so SetActiveWidget does nothing for
 * a widget that is not one of its children.
 */
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "Layout/LayoutUtils.h"

SWidgetSwitcher::SWidgetSwitcher() : ActiveChild(*this) {}

void SWidgetSwitcher::Construct(const FArguments& InArgs)
{
	for (FSlot& Slot : InArgs._Slots)
	{
		AllChildren.Add(std::move(Slot));
	}
	InArgs._Slots.clear();
	WidgetIndex = InArgs._WidgetIndex;
}

const SWidgetSwitcher::FSlot* SWidgetSwitcher::GetActiveSlot() const
{
	const int32 Index = WidgetIndex.Get();
	// With three children, an index of 3 or INDEX_NONE gives null instead of reading past the
	// array.
	return AllChildren.IsValidIndex(Index) ? &AllChildren[Index] : nullptr;
}

void SWidgetSwitcher::SetActiveWidget(const TSharedRef<SWidget>& Widget)
{
	const int32 Index = GetWidgetIndex(Widget);
	if (Index != INDEX_NONE)
	{
		SetActiveWidgetIndex(Index);
	}
}

TSharedPtr<SWidget> SWidgetSwitcher::GetActiveWidget() const
{
	const FSlot* Slot = GetActiveSlot();
	return Slot ? TSharedPtr<SWidget>(Slot->GetWidget()) : TSharedPtr<SWidget>();
}

TSharedPtr<SWidget> SWidgetSwitcher::GetWidget(int32 Index) const
{
	return AllChildren.IsValidIndex(Index) ? TSharedPtr<SWidget>(AllChildren[Index].GetWidget())
	                                       : TSharedPtr<SWidget>();
}

int32 SWidgetSwitcher::GetWidgetIndex(const TSharedRef<SWidget>& Widget) const
{
	for (int32 Index = 0; Index < AllChildren.Num(); ++Index)
	{
		// Compares object addresses, so only that exact widget instance matches.
		if (&AllChildren[Index].GetWidget().Get() == &Widget.Get())
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

SWidgetSwitcher::FSlot& SWidgetSwitcher::AddSlot(int32 Index)
{
	// INDEX_NONE appends at the end; any other index inserts the new empty slot before the one
	// there and shifts later slots up by one, so a fixed WidgetIndex may then name a different
	// child.
	return AllChildren.Insert(FSlot(), Index == INDEX_NONE ? AllChildren.Num() : Index);
}

FVector2D SWidgetSwitcher::ComputeDesiredSize(float) const
{
	const FSlot* Slot = GetActiveSlot();
	// A collapsed active child takes no space, the same as having none.
	if (!Slot || Slot->GetWidget()->GetVisibility() == EVisibility::Collapsed)
	{
		return FVector2D(0, 0);
	}
	// Padding adds left plus right and top plus bottom to the child's size.
	return Slot->GetWidget()->GetDesiredSize() + Slot->GetPadding().GetDesiredSize();
}

void SWidgetSwitcher::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	if (const FSlot* Slot = GetActiveSlot())
	{
		ArrangeSingleChild(AllottedGeometry, ArrangedChildren, *Slot);
	}
}
