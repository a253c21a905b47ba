#pragma once

#include "CoreMinimal.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"

/** One menu or toolbar of the editor, named like "LevelEditor.MainMenu.Window". */
class UToolMenu : public UObject
{
	HOST_DECLARE_CLASS(UToolMenu, UObject)

public:
	UToolMenu();
	~UToolMenu() override;

	/** The section of that name, created (with the current owner) when missing. */
	FToolMenuSection& FindOrAddSection(const FName SectionName);
	FToolMenuSection& FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel);
	/** Adds a section, or returns the existing one of that name with its label updated. */
	FToolMenuSection& AddSection(const FName SectionName, const TAttribute<FText>& InLabel = TAttribute<FText>());
	/** The section of that name, or null. */
	FToolMenuSection* FindSection(const FName SectionName);
	/** Removes a section and its entries. */
	void RemoveSection(const FName SectionName);

	FName GetMenuName() const { return MenuName; }
	/** The sections, in the order added. */
	TArray<const FToolMenuSection*> GetSections() const;

	/** Removes the owner's entries, and its sections when nothing of another owner is left in them. */
	void RemoveOwner(const FToolMenuOwner& Owner);

	/** Set once by the menus that made it. */
	FName MenuName;

private:
	TArray<TUniquePtr<FToolMenuSection>> Sections;
};
