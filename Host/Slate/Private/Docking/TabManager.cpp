/*
 * Tracks the open tabs, ordered from back to front, and the registered nomad tab spawners.
 * TryInvokeTab reuses a live tab of the requested type, or asks the matching spawner to build one,
 * tags it with its type and display name, and places it in the list. SDockTab calls
 * HostBringToFront and HostOnTabClosed to reorder and remove entries. Spawner entries are also
 * workspace items, so one can join a menu group through SetGroup, and unregistering it detaches it
 * again.
 */
#include "Framework/Docking/TabManager.h"

#include "Logging/LogMacros.h"

FTabSpawnerEntry::FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod,
                                   const FCanSpawnTab& InCanSpawnTab)
    : FWorkspaceItem(FText::GetEmpty(), FText::GetEmpty(), FSlateIcon(), false), TabType(InTabType),
      OnSpawnTab(InSpawnTabMethod), CanSpawnTab(InCanSpawnTab)
{
}

FTabSpawnerEntry& FTabSpawnerEntry::SetGroup(const TSharedRef<FWorkspaceItem>& InGroup)
{
	// SharedThis needs the entry to be owned by a shared pointer already, as
	// RegisterNomadTabSpawner ensures with MakeShared.
	InGroup->AddItem(SharedThis(this));
	return *this;
}

TSharedPtr<SDockTab> FTabManager::FindExistingLiveTab(const FTabId& TabId) const
{
	for (const TSharedRef<SDockTab>& Tab : OpenTabs)
	{
		// Only TabType is compared; any instance part of the id is ignored.
		if (Tab->GetLayoutIdentifier().TabType == TabId.TabType)
		{
			return Tab;
		}
	}
	return nullptr;
}

TSharedPtr<SDockTab> FTabManager::TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive)
{
	if (TSharedPtr<SDockTab> Existing = FindExistingLiveTab(TabId))
	{
		if (!bInvokeAsInactive)
		{
			// An inactive request returns the existing tab without moving it.
			HostBringToFront(*Existing);
		}
		return Existing;
	}
	const TSharedPtr<FTabSpawnerEntry> Spawner = FindSpawner(TabId.TabType);
	if (!Spawner.IsValid())
	{
		UE_LOG(LogTemp, Warning, TEXT("TabManager: no spawner is registered for the tab '%s'."), *TabId.ToString());
		return nullptr;
	}
	const FSpawnTabArgs Args(nullptr, TabId);
	// An unbound check allows spawning; a bound one that returns false yields null without logging
	// a warning.
	if (Spawner->GetCanSpawnTabMethod().IsBound() && !Spawner->GetCanSpawnTabMethod().Execute(Args))
	{
		return nullptr;
	}
	const TSharedRef<SDockTab> Tab = Spawner->GetSpawnTabMethod().Execute(Args);
	// The tab is recorded under its type alone, so later FindExistingLiveTab calls for that type
	// return it.
	Tab->HostSetSpawnedAs(FTabId(TabId.TabType), Spawner->GetDisplayName());
	if (bInvokeAsInactive && OpenTabs.Num() > 0)
	{
		// An inactive tab goes just behind the front tab, so [A, B] becomes [A, New, B]; with no
		// open tabs it is simply appended.
		OpenTabs.Insert(Tab, OpenTabs.Num() - 1);
	}
	else
	{
		OpenTabs.Add(Tab);
	}
	return Tab;
}

void FTabManager::HostOnTabClosed(const SDockTab& Tab)
{
	// Tabs are matched by address.
	OpenTabs.RemoveAll([&Tab](const TSharedRef<SDockTab>& Open) { return &Open.Get() == &Tab; });
}

void FTabManager::HostBringToFront(const SDockTab& Tab)
{
	const int32 Index =
	    OpenTabs.IndexOfByPredicate([&Tab](const TSharedRef<SDockTab>& Open) { return &Open.Get() == &Tab; });
	// A tab that is already in front, or is not open at all, leaves the order unchanged.
	if (Index != INDEX_NONE && Index != OpenTabs.Num() - 1)
	{
		const TSharedRef<SDockTab> Moved = OpenTabs[Index];
		OpenTabs.RemoveAt(Index);
		OpenTabs.Add(Moved);
	}
}

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::Get()
{
	// Created on first use and shared by every caller.
	static const TSharedRef<FGlobalTabmanager> Instance = MakeShared<FGlobalTabmanager>();
	return Instance;
}

FTabSpawnerEntry& FGlobalTabmanager::RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab,
                                                             const FCanSpawnTab& CanSpawnTab)
{
	if (HasTabSpawner(TabId))
	{
		UE_LOG(LogTemp, Warning, TEXT("TabManager: the tab spawner '%s' was already registered; it is replaced."),
		       *TabId.ToString());
		// Replacing the spawner also detaches the old entry from its menu group.
		UnregisterNomadTabSpawner(TabId);
	}
	const TSharedRef<FTabSpawnerEntry> Entry = MakeShared<FTabSpawnerEntry>(TabId, OnSpawnTab, CanSpawnTab);
	NomadSpawners.Add(Entry);
	// The reference stays valid while NomadSpawners holds the entry, that is, until it is
	// unregistered.
	return Entry.Get();
}

void FGlobalTabmanager::UnregisterNomadTabSpawner(const FName TabId)
{
	const TSharedPtr<FTabSpawnerEntry> Entry = FindSpawner(TabId);
	if (!Entry.IsValid())
	{
		return;
	}
	// The spawner also leaves the menu group it joined.
	if (TSharedPtr<FWorkspaceItem> Group = Entry->GetParent())
	{
		Group->RemoveItem(Entry.ToSharedRef());
	}
	// Entries are matched by pointer, not by type.
	NomadSpawners.RemoveAll([&Entry](const TSharedRef<FTabSpawnerEntry>& Spawner) { return Spawner == Entry; });
}

bool FGlobalTabmanager::HasTabSpawner(const FName TabId) const
{
	return FindSpawner(TabId).IsValid();
}

TSharedPtr<FTabSpawnerEntry> FGlobalTabmanager::FindSpawner(const FName& TabType) const
{
	for (const TSharedRef<FTabSpawnerEntry>& Spawner : NomadSpawners)
	{
		// Returns the first match; registration keeps at most one spawner per type.
		if (Spawner->GetTabType() == TabType)
		{
			return Spawner;
		}
	}
	return nullptr;
}
