#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabId.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** What kind of tab a dock tab is; nomad tabs can be docked anywhere, even in their own window. */
enum ETabRole : uint8
{
	MajorTab,
	PanelTab,
	NomadTab,
	DocumentTab,
	NumRoles
};

/** Why a tab is being brought to the front. */
enum ETabActivationCause : uint8
{
	UserClickedOnTab,
	SetDirectly
};

class SDockTab;

/** Called after a tab was closed. */
DECLARE_DELEGATE_OneParam(FOnTabClosedCallback, TSharedRef<SDockTab>);

/**
 * A tab of the editor's docking layout, holding one content widget. The tab manager that spawned
 * it keeps it open until it is closed; closing releases the content, so the tab's widgets are
 * destroyed unless something else holds them.
 */
class SDockTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDockTab) : _TabRole(ETabRole::PanelTab) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(ETabRole, TabRole)
	SLATE_ATTRIBUTE(FText, Label)
	SLATE_EVENT(FOnTabClosedCallback, OnTabClosed)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	ETabRole GetTabRole() const { return TabRole; }
	/** The tab's own label when it has one, otherwise the display name of the spawner that made it. */
	FText GetTabLabel() const;
	void SetLabel(const TAttribute<FText>& InLabel) { Label = InLabel; }
	/** The identifier the tab was spawned under (none for a tab not spawned by a tab manager). */
	const FTabId& GetLayoutIdentifier() const { return LayoutIdentifier; }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	void SetOnTabClosed(const FOnTabClosedCallback& InDelegate) { OnTabClosed = InDelegate; }
	/** Whether the tab is the front one of the open tabs. */
	bool IsForeground() const;
	/** Brings the tab to the front. */
	void ActivateInParent(ETabActivationCause InActivationCause);
	/** Closes the tab: its tab manager forgets it, OnTabClosed runs and the content is released. */
	bool RequestCloseTab();

	/** Host: set by the tab manager when it spawns the tab. */
	void HostSetSpawnedAs(const FTabId& InIdentifier, const FText& InSpawnerDisplayName);

private:
	ETabRole TabRole = ETabRole::PanelTab;
	TAttribute<FText> Label;
	FText SpawnerDisplayName;
	FTabId LayoutIdentifier;
	FOnTabClosedCallback OnTabClosed;
	bool bClosed = false;
};
