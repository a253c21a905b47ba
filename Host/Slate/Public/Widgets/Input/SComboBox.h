#pragma once

#include "Widgets/Input/SComboButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Views/SListView.h"
#include "Widgets/Views/STableRow.h"

/**
 * A drop-down selector over an array of options the caller owns (OptionsSource). The button shows
 * the caller's content; opening it lists one row per option, made by OnGenerateWidget. A user's
 * pick (OnMouseClick) or SetSelectedItem (Direct) that changes the selection calls
 * OnSelectionChanged; picking the item already selected only closes the menu.
 */
template <typename OptionType> class SComboBox : public SComboButton
{
public:
	using FOnGenerateWidget = TDelegate<TSharedRef<SWidget>(OptionType)>;
	using FOnSelectionChanged = TDelegate<void(OptionType, ESelectInfo::Type)>;
	using FOnComboBoxOpening = FSimpleDelegate;

	SLATE_BEGIN_ARGS(SComboBox)
	    : _OptionsSource(nullptr), _InitiallySelectedItem(OptionType()), _ButtonStyle(nullptr), _ItemStyle(nullptr),
	      _ContentPadding(FMargin(4, 2)), _MaxListHeight(450.f), _HasDownArrow(true)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(const TArray<OptionType>*, OptionsSource)
	SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
	SLATE_EVENT(FOnGenerateWidget, OnGenerateWidget)
	SLATE_EVENT(FOnComboBoxOpening, OnComboBoxOpening)
	SLATE_ARGUMENT(OptionType, InitiallySelectedItem)
	SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
	SLATE_STYLE_ARGUMENT(FTableRowStyle, ItemStyle)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ARGUMENT(float, MaxListHeight)
	SLATE_ARGUMENT(bool, HasDownArrow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		OptionsSource = InArgs._OptionsSource;
		OnSelectionChanged = InArgs._OnSelectionChanged;
		OnGenerateWidget = InArgs._OnGenerateWidget;
		OnComboBoxOpening = InArgs._OnComboBoxOpening;
		ItemStyle = InArgs._ItemStyle;
		MaxListHeight = InArgs._MaxListHeight;
		SelectedItem = InArgs._InitiallySelectedItem;

		SComboButton::Construct(SComboButton::FArguments()
		                            .ButtonStyle(InArgs._ButtonStyle)
		                            .ContentPadding(InArgs._ContentPadding)
		                            .HasDownArrow(InArgs._HasDownArrow)
		                            .OnGetMenuContent(FOnGetContent::CreateSP(this, &SComboBox::MakeMenu))
		                            .ButtonContent()[InArgs._Content.Widget]);
	}

	/** Selects Item from code; calls OnSelectionChanged (Direct) when the selection changes. */
	void SetSelectedItem(OptionType InSelectedItem, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		ChangeSelection(InSelectedItem, SelectInfo);
	}
	/** The selected item (null when none). */
	OptionType GetSelectedItem() const { return SelectedItem; }
	/** Unselects; calls OnSelectionChanged (Direct, null) when something was selected. */
	void ClearSelection() { ChangeSelection(OptionType(), ESelectInfo::Direct); }
	/** Makes the menu's rows again from the options (when the menu is open). */
	void RefreshOptions()
	{
		if (ListView)
		{
			ListView->RequestListRefresh();
		}
	}
	void SetOptionsSource(const TArray<OptionType>* InOptionsSource)
	{
		OptionsSource = InOptionsSource;
		if (ListView)
		{
			ListView->SetItemsSource(InOptionsSource);
			ListView->RequestListRefresh();
		}
	}
	/** The menu's list while it is open (null when closed). */
	TSharedPtr<SListView<OptionType>> GetListView() const { return IsOpen() ? ListView : nullptr; }

protected:
	virtual void OnComboButtonClicked() override
	{
		if (!IsOpen())
		{
			OnComboBoxOpening.ExecuteIfBound();
		}
	}

private:
	TSharedRef<SWidget> MakeMenu()
	{
		SAssignNew(ListView, SListView<OptionType>)
		    .ListItemsSource(OptionsSource)
		    .SelectionMode(ESelectionMode::Single)
		    .OnGenerateRow(this, &SComboBox::GenerateMenuRow)
		    .OnSelectionChanged(this, &SComboBox::OnListSelectionChanged)
		    .OnMouseButtonClick(this, &SComboBox::OnListClicked);
		bSyncingList = true;
		if (SelectedItem)
		{
			ListView->SetSelection(SelectedItem, ESelectInfo::Direct);
		}
		bSyncingList = false;
		return SNew(SBox).MaxDesiredHeight(MaxListHeight)[ListView.ToSharedRef()];
	}

	TSharedRef<ITableRow> GenerateMenuRow(OptionType Item, const TSharedRef<STableViewBase>& Owner)
	{
		TSharedRef<SWidget> Content =
		    OnGenerateWidget.IsBound() ? OnGenerateWidget.Execute(Item) : SNullWidget::NullWidget;
		return SNew(STableRow<OptionType>, Owner).Style(ItemStyle)[Content];
	}

	void OnListSelectionChanged(OptionType Item, ESelectInfo::Type SelectInfo)
	{
		if (!bSyncingList && SelectInfo != ESelectInfo::Direct)
		{
			ChangeSelection(Item, SelectInfo);
		}
	}

	void OnListClicked(OptionType)
	{
		// A pick closes the menu, also when it picked the item already selected.
		SetIsOpen(false);
	}

	void ChangeSelection(OptionType Item, ESelectInfo::Type SelectInfo)
	{
		if (Item == SelectedItem)
		{
			return;
		}
		SelectedItem = Item;
		if (ListView && SelectInfo == ESelectInfo::Direct)
		{
			bSyncingList = true;
			Item ? ListView->SetSelection(Item, ESelectInfo::Direct) : ListView->ClearSelection();
			bSyncingList = false;
		}
		OnSelectionChanged.ExecuteIfBound(Item, SelectInfo);
	}

	const TArray<OptionType>* OptionsSource = nullptr;
	FOnSelectionChanged OnSelectionChanged;
	FOnGenerateWidget OnGenerateWidget;
	FOnComboBoxOpening OnComboBoxOpening;
	const FTableRowStyle* ItemStyle = nullptr;
	float MaxListHeight = 450.f;
	OptionType SelectedItem = OptionType();
	TSharedPtr<SListView<OptionType>> ListView;
	bool bSyncingList = false;
};
