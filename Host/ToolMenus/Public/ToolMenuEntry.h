/*
 * Describes one menu or toolbar entry: how it is displayed, the owner recorded with it so that it
 * can later be removed by owner, and the label, tooltip, icon and action it shows and runs. The
 * static Init functions return entries that are already filled in, ready for a section to add.
 */
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/UIAction.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "ToolMenuOwner.h"

/** What an entry is shown as. */
enum class EMultiBlockType : uint8
{
	None,
	MenuEntry,
	ToolBarButton,
	Separator,
};

/** One entry of a menu section: a menu item or a toolbar button with its action. */
struct FToolMenuEntry
{
	FToolMenuEntry() = default;

	/** A menu item. */
	static FToolMenuEntry
	InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip,
	              const TAttribute<FSlateIcon>& InIcon, const FUIAction& InAction,
	              const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
	              const FName InTutorialHighlightName = NAME_None);
	/** A toolbar button. */
	static FToolMenuEntry
	InitToolBarButton(const FName InName, const FUIAction& InAction,
	                  const TAttribute<FText>& InLabel = TAttribute<FText>(),
	                  const TAttribute<FText>& InToolTip = TAttribute<FText>(),
	                  const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(),
	                  const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button,
	                  FName InTutorialHighlightName = NAME_None);

	FName Name;
	/* Matched with FToolMenuOwner's operator==, which needs both the pointer and the name to be
	   equal, so owners that differ in either are never mixed up. */
	FToolMenuOwner Owner;
	/* Starts as None, so a default-constructed entry has no display type until one is assigned. */
	EMultiBlockType Type = EMultiBlockType::None;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	FName TutorialHighlightName;
	TAttribute<FText> Label;
	TAttribute<FText> ToolTip;
	TAttribute<FSlateIcon> Icon;
	FUIAction Action;
};
