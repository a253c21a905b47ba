#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SScrollBox;
class SScrollBar;
class ITableRow;

/** How many items of a list the user can select. */
namespace ESelectionMode
{
	enum Type : uint8
	{
		None,
		Single,
		SingleToggle,
		Multi,
	};
}

/**
 * The untyped part of a list view: its rows stacked in a scroll box, the scroll requests and the
 * selection as rows see it (by index). Rows are made again on every refresh request.
 */
class STableViewBase : public SCompoundWidget
{
public:
	/** Makes the rows again from the items source. */
	virtual void RequestListRefresh();
	/** Scrolls to the last row; it stays in view at each layout until the user scrolls elsewhere. */
	void ScrollToBottom();
	void ScrollToTop();
	/** How many rows exist now. */
	int32 GetNumGeneratedChildren() const { return Rows.Num(); }
	/** The row made for the item at Index at the last refresh, or null. */
	TSharedPtr<ITableRow> GetGeneratedRow(int32 Index) const;
	/** The nominal row height given to the list. */
	float GetItemHeight() const { return ItemHeight.Get(16.f); }
	ESelectionMode::Type GetSelectionMode() const { return SelectionMode.Get(ESelectionMode::Multi); }
	/** The scroll box that holds the rows. */
	TSharedPtr<SScrollBox> GetScrollBox() const { return ScrollBox; }
	/** Whether the last row is at the bottom of the view (after a layout). */
	bool IsScrolledToBottom() const;

	/** Whether the item at Index is selected. */
	virtual bool Private_IsIndexSelected(int32 Index) const = 0;
	/** A row was pressed: selects its item as the user would. */
	virtual void Private_OnIndexClicked(int32 Index) = 0;

protected:
	STableViewBase();
	/** Builds the scroll box; called by the typed list's Construct. */
	void ConstructBase(TSharedPtr<SScrollBar> ExternalScrollbar);
	/** How many items the source holds now. */
	virtual int32 GetNumItemsBeingObserved() const = 0;
	/** Makes the row for the item at Index. */
	virtual TSharedPtr<ITableRow> GenerateRow(int32 Index) = 0;

	TAttribute<ESelectionMode::Type> SelectionMode;
	TAttribute<float> ItemHeight;

private:
	TSharedPtr<SScrollBox> ScrollBox;
	TArray<TSharedPtr<ITableRow>> Rows;
};
