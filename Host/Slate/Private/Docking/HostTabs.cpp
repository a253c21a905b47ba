/*
 * Thin helpers over the global tab manager's list of open tabs and its spawners, which treat the
 * last open tab as the one in front.
 */
#include "Host/HostTabs.h"

TArray<TSharedRef<SDockTab>> FHostTabs::GetOpenTabs()
{
	return FGlobalTabmanager::Get()->HostGetOpenTabs();
}

TSharedPtr<SDockTab> FHostTabs::GetFrontTab()
{
	const TArray<TSharedRef<SDockTab>>& Open = FGlobalTabmanager::Get()->HostGetOpenTabs();
	// The list runs from back to front, so the last entry is the front tab; an empty list gives
	// null.
	return Open.Num() > 0 ? TSharedPtr<SDockTab>(Open.Last()) : nullptr;
}

TSharedPtr<SDockTab> FHostTabs::FindOpenTab(const FName TabType)
{
	// Only the tab type is matched, and the first open tab of that type is returned.
	return FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TabType));
}

bool FHostTabs::CloseTab(const TSharedRef<SDockTab>& Tab)
{
	return Tab->RequestCloseTab();
}

void FHostTabs::CloseAllTabs()
{
	// Closing changes the list, so walk a copy.
	for (const TSharedRef<SDockTab>& Tab : GetOpenTabs())
	{
		// Each close takes the tab out of the manager's list, which is why the loop runs over the
		// returned copy.
		Tab->RequestCloseTab();
	}
}

TArray<TSharedRef<FTabSpawnerEntry>> FHostTabs::GetWindowMenuSpawners()
{
	TArray<TSharedRef<FTabSpawnerEntry>> Listed;
	for (const TSharedRef<FTabSpawnerEntry>& Spawner : FGlobalTabmanager::Get()->HostGetSpawners())
	{
		// Spawners marked Hidden are left out of the menu.
		if (Spawner->GetMenuType() != ETabSpawnerMenuType::Hidden)
		{
			Listed.Add(Spawner);
		}
	}
	return Listed;
}
