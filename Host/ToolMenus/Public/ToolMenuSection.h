#pragma once

#include "CoreMinimal.h"
#include "ToolMenuEntry.h"

/** A named section of a menu or toolbar, holding entries in the order added. */
struct FToolMenuSection
{
	/** Adds (or replaces, by name) a menu item and returns it. */
	FToolMenuEntry&
	AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip,
	             const TAttribute<FSlateIcon>& InIcon, const FUIAction& InAction,
	             const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
	             const FName InTutorialHighlightName = NAME_None);
	/** Adds an entry; one of the same name is replaced. The entry's owner is the current owner. */
	FToolMenuEntry& AddEntry(const FToolMenuEntry& Args);
	/** The entry of that name, or null. */
	FToolMenuEntry* FindEntry(const FName InName);
	const FToolMenuEntry* FindEntry(const FName InName) const;
	/** Removes the entry of that name; returns whether there was one. */
	bool RemoveEntry(const FName InName);

	FName Name;
	TAttribute<FText> Label;
	FToolMenuOwner Owner;
	TArray<FToolMenuEntry> Blocks;
};
