/*
 * Adds, finds and removes a section's entries, held by value in Blocks in insertion order. Both
 * add paths here go through AddEntry, which copies the arguments and tags the copy with the owner
 * of the current FToolMenuOwnerScoped scope.
 */
#include "ToolMenuSection.h"

#include "ToolMenus.h"

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel,
                                               const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon,
                                               const FUIAction& InAction,
                                               const EUserInterfaceActionType UserInterfaceActionType,
                                               const FName InTutorialHighlightName)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType,
	                                              InTutorialHighlightName));
}

FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Args)
{
	FToolMenuEntry Entry = Args;
	Entry.Owner = UToolMenus::CurrentOwner();
	// An extension that runs again (a module started twice) replaces its entry instead of doubling it.
	if (!Entry.Name.IsNone())
	{
		// The replacement takes the new owner too; entries named None are always appended and
		// never matched.
		if (FToolMenuEntry* Existing = FindEntry(Entry.Name))
		{
			*Existing = Entry;
			return *Existing;
		}
	}
	// The returned reference points into Blocks and stays valid only until Blocks grows or
	// shrinks.
	return Blocks.Add_GetRef(Entry);
}

FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName)
{
	return Blocks.FindByPredicate([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; });
}

const FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName) const
{
	return Blocks.FindByPredicate([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; });
}

bool FToolMenuSection::RemoveEntry(const FName InName)
{
	// Removes every entry of that name, so passing None removes all unnamed entries.
	return Blocks.RemoveAll([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; }) > 0;
}
