#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Modules/ModuleManager.h"
#include "WorkspaceMenuStructureModule.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
	TArray<FString> ChildNames(const TSharedRef<FWorkspaceItem>& Group)
	{
		TArray<FString> Names;
		for (const TSharedRef<FWorkspaceItem>& Child : Group->GetChildItems())
		{
			Names.Add(Child->GetDisplayName().ToString());
		}
		return Names;
	}
} // namespace

TEST(WorkspaceMenuTest, TheMenuStructureModuleIsLoadedByNameWithItsToolsCategory)
{
	// This test program does not link the module: the module manager finds its library.
	const IWorkspaceMenuStructure& Structure = WorkspaceMenu::GetMenuStructure();
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("WorkspaceMenuStructure")));
	const TSharedRef<FWorkspaceItem> Tools = Structure.GetToolsCategory();
	EXPECT_EQ(Tools->GetDisplayName().ToString(), TEXT("Tools"));
	EXPECT_EQ(Tools->GetParent(), TSharedPtr<FWorkspaceItem>(Structure.GetToolsStructureRoot()));
	EXPECT_EQ(&WorkspaceMenu::GetMenuStructure(), &Structure);
	// As in the engine, the structure is handed out read-only: groups are added through its items.
	static_assert(std::is_same_v<decltype(WorkspaceMenu::GetMenuStructure()), const IWorkspaceMenuStructure&>);
}

TEST(WorkspaceMenuTest, ASpawnerJoinsItsGroupSortedByNameAndLeavesItWhenUnregistered)
{
	const TSharedRef<FWorkspaceItem> Group =
	    FWorkspaceItem::NewGroup(FText::FromString(TEXT("Tools")), FSlateIcon(), true);
	const TSharedRef<FWorkspaceItem> Other = FWorkspaceItem::NewGroup(FText::FromString(TEXT("Other")));
	FGlobalTabmanager::Get()
	    ->RegisterNomadTabSpawner(TEXT("HostTestZeta"), FOnSpawnTab())
	    .SetDisplayName(FText::FromString(TEXT("Zeta")))
	    .SetGroup(Other)
	    .SetGroup(Group);
	FGlobalTabmanager::Get()
	    ->RegisterNomadTabSpawner(TEXT("HostTestAlpha"), FOnSpawnTab())
	    .SetDisplayName(FText::FromString(TEXT("alpha")))
	    .SetGroup(Group);

	const TArray<FString> Sorted = {TEXT("alpha"), TEXT("Zeta")};
	EXPECT_EQ(ChildNames(Group), Sorted);
	EXPECT_EQ(ChildNames(Other).Num(), 0);

	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TEXT("HostTestZeta"));
	const TArray<FString> Left = {TEXT("alpha")};
	EXPECT_EQ(ChildNames(Group), Left);
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TEXT("HostTestAlpha"));
	EXPECT_EQ(ChildNames(Group).Num(), 0);
}
