#pragma once

// The editor's tab managers. Tabs are made by spawners registered under a tab id; invoking an id
// opens the tab, or brings the open one to the front (one open tab per id).

#include "CoreMinimal.h"
#include "Framework/Docking/TabId.h"
#include "Framework/Docking/WorkspaceItem.h"
#include "Textures/SlateIcon.h"
#include "Widgets/Docking/SDockTab.h"

class SWindow;

/** Whether and how a spawner is listed in the editor's tab menus. */
namespace ETabSpawnerMenuType
{
	enum Type
	{
		/** Listed and selectable. */
		Enabled,
		/** Listed but greyed out. */
		Disabled,
		/** Not listed: the tab is opened only by code. */
		Hidden,
	};
}

/** What a spawn function is given. */
class FSpawnTabArgs
{
public:
	FSpawnTabArgs(const TSharedPtr<SWindow>& InOwnerWindow, const FTabId& InTabBeingSpawenedId)
	    : OwnerWindow(InOwnerWindow), TabIdBeingSpawned(InTabBeingSpawenedId)
	{
	}
	const FTabId& GetTabId() const { return TabIdBeingSpawned; }
	TSharedPtr<SWindow> GetOwnerWindow() const { return OwnerWindow; }

private:
	TSharedPtr<SWindow> OwnerWindow;
	FTabId TabIdBeingSpawned;
};

/** Makes a tab. */
DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SDockTab>, FOnSpawnTab, const FSpawnTabArgs&);
/** Says whether a tab may be made now. */
DECLARE_DELEGATE_RetVal_OneParam(bool, FCanSpawnTab, const FSpawnTabArgs&);

/** A registered tab spawner, with what the tab menus show of it. */
class SLATE_API FTabSpawnerEntry : public FWorkspaceItem
{
public:
	FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab);

	FTabSpawnerEntry& SetDisplayName(const FText& InLegibleName)
	{
		DisplayName = InLegibleName;
		return *this;
	}
	FTabSpawnerEntry& SetTooltipText(const FText& InTooltipText)
	{
		TooltipText = InTooltipText;
		return *this;
	}
	FTabSpawnerEntry& SetIcon(const FSlateIcon& InIcon)
	{
		Icon = InIcon;
		return *this;
	}
	/** Lists the spawner in a workspace menu group (the Tools category, for example). */
	FTabSpawnerEntry& SetGroup(const TSharedRef<FWorkspaceItem>& InGroup);
	FTabSpawnerEntry& SetMenuType(const TAttribute<ETabSpawnerMenuType::Type>& InMenuType)
	{
		MenuType = InMenuType;
		return *this;
	}

	const FName& GetTabType() const { return TabType; }
	ETabSpawnerMenuType::Type GetMenuType() const { return MenuType.Get(); }
	const FOnSpawnTab& GetSpawnTabMethod() const { return OnSpawnTab; }
	const FCanSpawnTab& GetCanSpawnTabMethod() const { return CanSpawnTab; }
	FTabSpawnerEntry* AsSpawnerEntry() override { return this; }

private:
	FName TabType;
	FOnSpawnTab OnSpawnTab;
	FCanSpawnTab CanSpawnTab;
	TAttribute<ETabSpawnerMenuType::Type> MenuType = ETabSpawnerMenuType::Enabled;
};

/** A tab manager: its spawners and the tabs it opened, the front one last. */
class SLATE_API FTabManager : public TSharedFromThis<FTabManager>
{
public:
	virtual ~FTabManager() = default;

	/** Opens the tab of that id, or brings the open one to the front; null when no spawner makes it. */
	TSharedPtr<SDockTab> TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive = false);
	/** The open tab of that id, or null. */
	TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;

	/** Host: the open tabs, the front one last. */
	const TArray<TSharedRef<SDockTab>>& HostGetOpenTabs() const { return OpenTabs; }
	/** Host: called by a tab that closes. */
	void HostOnTabClosed(const SDockTab& Tab);
	/** Host: brings an open tab to the front. */
	void HostBringToFront(const SDockTab& Tab);

protected:
	FTabManager() = default;

	/** The spawner of that tab type, or null. */
	virtual TSharedPtr<FTabSpawnerEntry> FindSpawner(const FName& TabType) const = 0;

	TArray<TSharedRef<SDockTab>> OpenTabs;
};

/** The editor's one tab manager of nomad tabs, which may be opened anywhere. */
class SLATE_API FGlobalTabmanager : public FTabManager
{
public:
	/** The global tab manager. */
	static const TSharedRef<FGlobalTabmanager>& Get();

	/** Registers a spawner for nomad tabs of that id; a spawner of the same id is replaced. */
	FTabSpawnerEntry& RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab,
	                                          const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	/** Removes the spawner, if any; tabs it opened stay open. */
	void UnregisterNomadTabSpawner(const FName TabId);
	/** Whether a spawner of that id is registered. */
	bool HasTabSpawner(const FName TabId) const;

	/** Host: the registered spawners, in registration order. */
	TArray<TSharedRef<FTabSpawnerEntry>> HostGetSpawners() const { return NomadSpawners; }

protected:
	TSharedPtr<FTabSpawnerEntry> FindSpawner(const FName& TabType) const override;

private:
	TArray<TSharedRef<FTabSpawnerEntry>> NomadSpawners;
};
