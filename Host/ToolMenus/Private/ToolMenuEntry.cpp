/*
 * Builds FToolMenuEntry values by filling fields from the arguments. The owner is left unset here
 * and is stamped when the entry is added to a section.
 */
#include "ToolMenuEntry.h"

FToolMenuEntry FToolMenuEntry::InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel,
                                             const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon,
                                             const FUIAction& InAction,
                                             const EUserInterfaceActionType UserInterfaceActionType,
                                             const FName InTutorialHighlightName)
{
	// Fields not taken as arguments keep FToolMenuEntry's defaults.
	FToolMenuEntry Entry;
	Entry.Name = InName;
	Entry.Type = EMultiBlockType::MenuEntry;
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = UserInterfaceActionType;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitToolBarButton(const FName InName, const FUIAction& InAction,
                                                 const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip,
                                                 const TAttribute<FSlateIcon>& InIcon,
                                                 const EUserInterfaceActionType UserInterfaceActionType,
                                                 FName InTutorialHighlightName)
{
	// Reuses InitMenuEntry, mapping its own argument order (action second) onto it, then overrides
	// only the block type, so a button and a menu entry differ in Type alone.
	FToolMenuEntry Entry =
	    InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType, InTutorialHighlightName);
	Entry.Type = EMultiBlockType::ToolBarButton;
	return Entry;
}
