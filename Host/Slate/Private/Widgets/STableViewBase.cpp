/*
 * Base for list views: wraps an SScrollBox and rebuilds every row on RequestListRefresh by calling
 * GenerateRow for each index up to GetNumItemsBeingObserved. Rows keep their item index, so
 * lookups and scroll queries go through the stored rows and the scroll box.
 */
#include "Widgets/Views/STableViewBase.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Views/ITableRow.h"

STableViewBase::STableViewBase() = default;

void STableViewBase::ConstructBase(TSharedPtr<SScrollBar> ExternalScrollbar)
{
	SAssignNew(ScrollBox, SScrollBox).ExternalScrollbar(ExternalScrollbar);
	ChildSlot[ScrollBox.ToSharedRef()];
}

void STableViewBase::RequestListRefresh()
{
	ScrollBox->ClearChildren();
	Rows.Empty();
	const int32 Count = GetNumItemsBeingObserved();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Null rows are skipped, so positions in Rows can differ from item indices;
		// GetGeneratedRow therefore searches by stored index.
		TSharedPtr<ITableRow> Row = GenerateRow(Index);
		if (!Row)
		{
			continue;
		}
		Row->SetIndexInList(Index);
		Rows.Add(Row);
		ScrollBox->AddSlot()[Row->AsWidget()];
	}
}

void STableViewBase::ScrollToBottom()
{
	ScrollBox->ScrollToEnd();
}

void STableViewBase::ScrollToTop()
{
	ScrollBox->ScrollToStart();
}

TSharedPtr<ITableRow> STableViewBase::GetGeneratedRow(int32 Index) const
{
	for (const TSharedPtr<ITableRow>& Row : Rows)
	{
		if (Row->GetIndexInList() == Index)
		{
			return Row;
		}
	}
	return nullptr;
}

bool STableViewBase::IsScrolledToBottom() const
{
	// A pending scroll-to-end counts as at the bottom even before the next arrange applies it.
	return ScrollBox->IsScrollToEndPending() || ScrollBox->GetScrollOffset() >= ScrollBox->GetScrollOffsetOfEnd();
}
