/*
 * Builds a tree of menu groups and items in which each child records its parent. AddItem moves an
 * item away from any previous parent, RemoveItem searches the whole subtree below a group, and
 * GetChildItems returns a copy that is sorted by display name when the group asks for sorting.
 */
#include "Framework/Docking/WorkspaceItem.h"

FWorkspaceItem::FWorkspaceItem(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon,
                               bool bInSortChildren)
    : DisplayName(InDisplayName), TooltipText(InTooltipText), Icon(InIcon), bSortChildren(bInSortChildren)
{
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::NewGroup(const FText& DisplayName, const FSlateIcon& Icon,
                                                    bool bSortChildren)
{
	return NewGroup(DisplayName, FText::GetEmpty(), Icon, bSortChildren);
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::NewGroup(const FText& DisplayName, const FText& TooltipText,
                                                    const FSlateIcon& Icon, bool bSortChildren)
{
	// Made shareable because AddItem relies on AsShared, which needs the group to be held by a
	// shared pointer.
	return MakeShareable(new FWorkspaceItem(DisplayName, TooltipText, Icon, bSortChildren));
}

TSharedRef<FWorkspaceItem> FWorkspaceItem::AddGroup(const FText& InDisplayName, const FSlateIcon& InIcon,
                                                    bool bInSortChildren)
{
	TSharedRef<FWorkspaceItem> Group = NewGroup(InDisplayName, InIcon, bInSortChildren);
	AddItem(Group);
	return Group;
}

void FWorkspaceItem::AddItem(const TSharedRef<FWorkspaceItem>& Item)
{
	// An item has at most one parent: it leaves its old one first, so adding it twice to the same
	// group still leaves a single entry.
	if (TSharedPtr<FWorkspaceItem> OldParent = Item->GetParent())
	{
		OldParent->ChildItems.RemoveAll([&Item](const TSharedRef<FWorkspaceItem>& Child) { return Child == Item; });
	}
	Item->ParentItem = AsShared();
	ChildItems.Add(Item);
}

void FWorkspaceItem::RemoveItem(const TSharedRef<FWorkspaceItem>& Item)
{
	const int32 Removed =
	    ChildItems.RemoveAll([&Item](const TSharedRef<FWorkspaceItem>& Child) { return Child == Item; });
	// When the item is a direct child, the search stops here without looking deeper.
	if (Removed > 0)
	{
		Item->ParentItem.Reset();
		return;
	}
	for (const TSharedRef<FWorkspaceItem>& Child : ChildItems)
	{
		// Otherwise every child is searched recursively, so an item nested anywhere below this
		// group is removed.
		Child->RemoveItem(Item);
	}
}

void FWorkspaceItem::ClearItems()
{
	for (const TSharedRef<FWorkspaceItem>& Child : ChildItems)
	{
		// Each child forgets this group as its parent before the list is emptied.
		Child->ParentItem.Reset();
	}
	ChildItems.Reset();
}

TArray<TSharedRef<FWorkspaceItem>> FWorkspaceItem::GetChildItems() const
{
	TArray<TSharedRef<FWorkspaceItem>> Items = ChildItems;
	if (bSortChildren)
	{
		// The stable sort keeps the order in which items were added for names that are equal
		// ignoring case, such as "Log" and "log". The stored list is left unsorted.
		Items.StableSort(
		    [](const TSharedRef<FWorkspaceItem>& A, const TSharedRef<FWorkspaceItem>& B) {
			    return A->GetDisplayName().ToString().Compare(B->GetDisplayName().ToString(), ESearchCase::IgnoreCase) <
			           0;
		    });
	}
	return Items;
}
