/*
 * A list row that draws its content inside a border whose brush is chosen on every paint from the
 * owning list's selection state and the row's index, and that forwards left presses to that list.
 * The list assigns the row's index through SetIndexInList, and both the brush choice and the press
 * handling read it. The owner is held weakly: once the list is gone, the row is no longer
 * selectable, shows no selection and passes presses on to the border.
 */
#pragma once

#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Views/ITableRow.h"
#include "Widgets/Views/STableViewBase.h"

/**
 * One row of a list view: its content over the row style's background (selected, hovered, even
 * or odd). A left press selects the row's item when the list allows selection.
 */
template <typename ItemType> class STableRow : public SBorder, public ITableRow
{
public:
	/* With no Style given, Construct falls back to the application's "TableView.Row" style;
	   ShowSelection only governs whether selected rows get the selected brushes. */
	SLATE_BEGIN_ARGS(STableRow) : _Style(nullptr), _Padding(FMargin(0)), _ShowSelection(true) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_STYLE_ARGUMENT(FTableRowStyle, Style)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_ARGUMENT(bool, ShowSelection)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const TSharedRef<STableViewBase>& InOwnerTableView)
	{
		/* Style must be set before the border is built, because the brush lambda dereferences it
		   on every paint. */
		Style = InArgs._Style ? InArgs._Style : &FAppStyle::Get().GetWidgetStyle<FTableRowStyle>(TEXT("TableView.Row"));
		OwnerTablePtr = InOwnerTableView;
		bShowSelection = InArgs._ShowSelection;
		/* The border image is a lambda over this row, so the background follows selection and
		   hover changes without the row being rebuilt. */
		SBorder::Construct(SBorder::FArguments()
		                       .Padding(InArgs._Padding)
		                       .BorderImage_Lambda([this] { return GetBackgroundBrush(); })[InArgs._Content.Widget]);
	}

	void SetContent(TSharedRef<SWidget> InContent) { SBorder::SetContent(InContent); }
	TSharedRef<SWidget> GetContent() const { return SBorder::GetContent(); }
	/** The list that owns the row. */
	TSharedPtr<STableViewBase> GetOwnerTable() const { return OwnerTablePtr.Pin(); }
	/** Whether the row's item is selected in its list. */
	bool IsItemSelected() const
	{
		TSharedPtr<STableViewBase> Owner = OwnerTablePtr.Pin();
		/* Selection is looked up by index in the owner, so it is only right once the list has set
		   IndexInList. */
		return Owner && Owner->Private_IsIndexSelected(IndexInList);
	}

	virtual TSharedRef<SWidget> AsWidget() override { return this->AsShared(); }
	virtual void SetIndexInList(int32 InIndexInList) override { IndexInList = InIndexInList; }
	virtual int32 GetIndexInList() override { return IndexInList; }

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
	{
		TSharedPtr<STableViewBase> Owner = OwnerTablePtr.Pin();
		if (!Owner || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton ||
		    Owner->GetSelectionMode() == ESelectionMode::None)
		{
			return SBorder::OnMouseButtonDown(MyGeometry, MouseEvent);
		}
		/* The press is consumed here so the border's own handling does not also run; selection
		   then happens in the list as if the user picked the item. */
		Owner->Private_OnIndexClicked(IndexInList);
		return FReply::Handled();
	}

protected:
	/** The background for the row's state now. */
	const FSlateBrush* GetBackgroundBrush() const
	{
		TSharedPtr<STableViewBase> Owner = OwnerTablePtr.Pin();
		/* A list with selection mode None never shows selected or hovered brushes, whatever
		   ShowSelection says. */
		const bool bSelectable = Owner && Owner->GetSelectionMode() != ESelectionMode::None;
		if (bSelectable && bShowSelection && IsItemSelected())
		{
			return this->IsHovered() ? &Style->ActiveHoveredBrush : &Style->ActiveBrush;
		}
		/* Rows alternate by index, so index 3 takes the odd brushes and index 4 the even ones. */
		const bool bEven = IndexInList % 2 == 0;
		if (bSelectable && this->IsHovered())
		{
			return bEven ? &Style->EvenRowBackgroundHoveredBrush : &Style->OddRowBackgroundHoveredBrush;
		}
		return bEven ? &Style->EvenRowBackgroundBrush : &Style->OddRowBackgroundBrush;
	}

	const FTableRowStyle* Style = nullptr;
	TWeakPtr<STableViewBase> OwnerTablePtr;
	int32 IndexInList = 0;
	bool bShowSelection = true;
};
