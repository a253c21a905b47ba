#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SScrollBar.h"
#include "Widgets/Views/ITableRow.h"
#include "Widgets/Views/STableRow.h"
#include "Widgets/Views/STableViewBase.h"

/**
 * A scrolling list of rows, one per item of an array the caller owns (ListItemsSource). Rows come
 * from OnGenerateRow at construction and at each RequestListRefresh; items added to the array
 * without a refresh are not shown. Selection follows SelectionMode: a press on a row selects its
 * item (OnMouseClick); SetSelection and ClearSelection select from code (Direct). OnSelectionChanged
 * hears every change of the selection.
 */
template <typename ItemType> class SListView : public STableViewBase
{
public:
	using FOnGenerateRow = TDelegate<TSharedRef<ITableRow>(ItemType, const TSharedRef<STableViewBase>&)>;
	using FOnSelectionChanged = TDelegate<void(ItemType, ESelectInfo::Type)>;
	using FOnMouseButtonClick = TDelegate<void(ItemType)>;

	SLATE_BEGIN_ARGS(SListView) : _ListItemsSource(nullptr), _SelectionMode(ESelectionMode::Multi), _ItemHeight(16.f) {}
	SLATE_ARGUMENT(const TArray<ItemType>*, ListItemsSource)
	SLATE_EVENT(FOnGenerateRow, OnGenerateRow)
	SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
	SLATE_EVENT(FOnMouseButtonClick, OnMouseButtonClick)
	SLATE_ATTRIBUTE(ESelectionMode::Type, SelectionMode)
	SLATE_ATTRIBUTE(float, ItemHeight)
	SLATE_ARGUMENT(TSharedPtr<SScrollBar>, ExternalScrollbar)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		ItemsSource = InArgs._ListItemsSource;
		OnGenerateRow = InArgs._OnGenerateRow;
		OnSelectionChanged = InArgs._OnSelectionChanged;
		OnMouseButtonClick = InArgs._OnMouseButtonClick;
		SelectionMode = InArgs._SelectionMode;
		ItemHeight = InArgs._ItemHeight;
		ConstructBase(InArgs._ExternalScrollbar);
		RequestListRefresh();
	}

	/** Points the list at another array (the rows follow at the next refresh). */
	void SetItemsSource(const TArray<ItemType>* InItemsSource) { ItemsSource = InItemsSource; }
	const TArray<ItemType>* GetItems() const { return ItemsSource; }

	/** The row showing Item, or null. */
	TSharedPtr<ITableRow> WidgetFromItem(const ItemType& Item) const
	{
		return ItemsSource ? GetGeneratedRow(ItemsSource->IndexOfByKey(Item)) : nullptr;
	}

	/** Selects (or unselects) Item from code. */
	void SetItemSelection(const ItemType& Item, bool bSelected, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		if (GetSelectionMode() == ESelectionMode::None || bSelected == Selected.Contains(Item))
		{
			return;
		}
		if (bSelected && GetSelectionMode() != ESelectionMode::Multi)
		{
			Selected.Empty();
		}
		bSelected ? (void)Selected.Add(Item) : (void)Selected.Remove(Item);
		OnSelectionChanged.ExecuteIfBound(bSelected ? Item : ItemType(), SelectInfo);
	}
	/** Makes Item the only selected item. */
	void SetSelection(const ItemType& Item, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		if (GetSelectionMode() == ESelectionMode::None || (Selected.Num() == 1 && Selected[0] == Item))
		{
			return;
		}
		Selected.Empty();
		Selected.Add(Item);
		OnSelectionChanged.ExecuteIfBound(Item, SelectInfo);
	}
	/** Unselects every item. */
	void ClearSelection()
	{
		if (Selected.IsEmpty())
		{
			return;
		}
		Selected.Empty();
		OnSelectionChanged.ExecuteIfBound(ItemType(), ESelectInfo::Direct);
	}
	TArray<ItemType> GetSelectedItems() const { return Selected; }
	int32 GetNumItemsSelected() const { return Selected.Num(); }
	bool IsItemSelected(const ItemType& Item) const { return Selected.Contains(Item); }

	virtual bool Private_IsIndexSelected(int32 Index) const override
	{
		return ItemsSource && ItemsSource->IsValidIndex(Index) && Selected.Contains((*ItemsSource)[Index]);
	}
	virtual void Private_OnIndexClicked(int32 Index) override
	{
		if (!ItemsSource || !ItemsSource->IsValidIndex(Index))
		{
			return;
		}
		// Copied: the handlers may change the array.
		const ItemType Item = (*ItemsSource)[Index];
		if (GetSelectionMode() == ESelectionMode::SingleToggle && IsItemSelected(Item))
		{
			SetItemSelection(Item, false, ESelectInfo::OnMouseClick);
		}
		else if (GetSelectionMode() != ESelectionMode::None)
		{
			SetSelection(Item, ESelectInfo::OnMouseClick);
		}
		OnMouseButtonClick.ExecuteIfBound(Item);
	}

protected:
	virtual int32 GetNumItemsBeingObserved() const override { return ItemsSource ? ItemsSource->Num() : 0; }
	virtual TSharedPtr<ITableRow> GenerateRow(int32 Index) override
	{
		if (!OnGenerateRow.IsBound())
		{
			return nullptr;
		}
		TSharedRef<ITableRow> Row = OnGenerateRow.Execute((*ItemsSource)[Index], SharedThis(this));
		return Row;
	}

private:
	const TArray<ItemType>* ItemsSource = nullptr;
	FOnGenerateRow OnGenerateRow;
	FOnSelectionChanged OnSelectionChanged;
	FOnMouseButtonClick OnMouseButtonClick;
	TArray<ItemType> Selected;
};
