/*
 * Keeps a menu's sections as uniquely owned heap objects in creation order, found by a linear scan
 * on name. AddSection returns any section that already has the name, so names stay unique.
 * RemoveOwner lets an owner's additions be taken out again.
 */
#include "ToolMenu.h"

#include "ToolMenus.h"

UToolMenu::UToolMenu() = default;
UToolMenu::~UToolMenu() = default;

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	return AddSection(SectionName);
}

// Unlike AddSection, this leaves an existing section's label unchanged.
FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	return AddSection(SectionName, InLabel);
}

FToolMenuSection& UToolMenu::AddSection(const FName SectionName, const TAttribute<FText>& InLabel)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		// An unset label keeps the existing one; the section keeps the owner that first made it.
		if (InLabel.IsSet())
		{
			Existing->Label = InLabel;
		}
		return *Existing;
	}
	TUniquePtr<FToolMenuSection> Section = MakeUnique<FToolMenuSection>();
	Section->Name = SectionName;
	Section->Label = InLabel;
	Section->Owner = UToolMenus::CurrentOwner();
	// Sections are held by pointer so that references handed out stay valid as more are added.
	return *Sections.Add_GetRef(MoveTemp(Section));
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	for (const TUniquePtr<FToolMenuSection>& Section : Sections)
	{
		if (Section->Name == SectionName)
		{
			return Section.Get();
		}
	}
	return nullptr;
}

void UToolMenu::RemoveSection(const FName SectionName)
{
	Sections.RemoveAll([SectionName](const TUniquePtr<FToolMenuSection>& Section)
	                   { return Section->Name == SectionName; });
}

TArray<const FToolMenuSection*> UToolMenu::GetSections() const
{
	TArray<const FToolMenuSection*> Result;
	for (const TUniquePtr<FToolMenuSection>& Section : Sections)
	{
		Result.Add(Section.Get());
	}
	return Result;
}

void UToolMenu::RemoveOwner(const FToolMenuOwner& Owner)
{
	for (const TUniquePtr<FToolMenuSection>& Section : Sections)
	{
		// Drops the owner's entries from every section first, then only the sections this owner
		// made that are now empty, so a section still holding other owners' entries survives.
		Section->Blocks.RemoveAll([&Owner](const FToolMenuEntry& Entry) { return Entry.Owner == Owner; });
	}
	Sections.RemoveAll([&Owner](const TUniquePtr<FToolMenuSection>& Section)
	                   { return Section->Owner == Owner && Section->Blocks.Num() == 0; });
}
