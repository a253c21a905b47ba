#pragma once

#include "CoreMinimal.h"
#include "Textures/SlateIcon.h"

/**
 * An entry of the editor's workspace menus (Window, Tools): either a group of items or a tab
 * spawner. Items join a group with AddItem (a spawner does so with SetGroup).
 */
class SLATE_API FWorkspaceItem : public TSharedFromThis<FWorkspaceItem>
{
public:
	virtual ~FWorkspaceItem() = default;

	/** A new top-level group. */
	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FSlateIcon& Icon = FSlateIcon(),
	                                           bool bSortChildren = false);
	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FText& TooltipText,
	                                           const FSlateIcon& Icon = FSlateIcon(), bool bSortChildren = false);

	/** Adds a new group below this one and returns it. */
	TSharedRef<FWorkspaceItem> AddGroup(const FText& DisplayName, const FSlateIcon& Icon = FSlateIcon(),
	                                    bool bSortChildren = false);
	/** Adds an item below this one; it leaves its former group. */
	void AddItem(const TSharedRef<FWorkspaceItem>& Item);
	/** Removes an item (and, searching below, wherever it is in this group's tree). */
	void RemoveItem(const TSharedRef<FWorkspaceItem>& Item);
	/** Removes every child. */
	void ClearItems();

	const FText& GetDisplayName() const { return DisplayName; }
	const FText& GetTooltipText() const { return TooltipText; }
	const FSlateIcon& GetIcon() const { return Icon; }
	/** The items of this group, sorted by display name when the group sorts its children. */
	TArray<TSharedRef<FWorkspaceItem>> GetChildItems() const;
	/** The group this item is in, or null. */
	TSharedPtr<FWorkspaceItem> GetParent() const { return ParentItem.Pin(); }

	/** The item as a tab spawner entry, or null for a group. */
	virtual class FTabSpawnerEntry* AsSpawnerEntry() { return nullptr; }

protected:
	FWorkspaceItem(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon,
	               bool bInSortChildren);

	FText DisplayName;
	FText TooltipText;
	FSlateIcon Icon;
	bool bSortChildren = false;
	TArray<TSharedRef<FWorkspaceItem>> ChildItems;
	TWeakPtr<FWorkspaceItem> ParentItem;
};
