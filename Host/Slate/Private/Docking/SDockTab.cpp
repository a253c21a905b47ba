#include "Widgets/Docking/SDockTab.h"

#include "Framework/Docking/TabManager.h"
#include "Widgets/SNullWidget.h"

void SDockTab::Construct(const FArguments& InArgs)
{
	TabRole = InArgs._TabRole;
	Label = InArgs._Label;
	OnTabClosed = InArgs._OnTabClosed;
	ChildSlot[InArgs._Content.Widget];
}

FText SDockTab::GetTabLabel() const
{
	return Label.IsSet() ? Label.Get() : SpawnerDisplayName;
}

bool SDockTab::IsForeground() const
{
	const TArray<TSharedRef<SDockTab>>& Open = FGlobalTabmanager::Get()->HostGetOpenTabs();
	return !bClosed && Open.Num() > 0 && &Open.Last().Get() == this;
}

void SDockTab::ActivateInParent(ETabActivationCause)
{
	FGlobalTabmanager::Get()->HostBringToFront(*this);
}

bool SDockTab::RequestCloseTab()
{
	if (bClosed)
	{
		return false;
	}
	bClosed = true;
	// Hold the tab while it is taken out of the manager, whose reference may be the last one.
	TSharedRef<SDockTab> Self = StaticCastSharedRef<SDockTab>(AsShared());
	FGlobalTabmanager::Get()->HostOnTabClosed(*this);
	OnTabClosed.ExecuteIfBound(Self);
	// The tab owns its content: releasing it destroys the widgets that only the tab held.
	ChildSlot[SNullWidget::NullWidget];
	return true;
}

void SDockTab::HostSetSpawnedAs(const FTabId& InIdentifier, const FText& InSpawnerDisplayName)
{
	LayoutIdentifier = InIdentifier;
	SpawnerDisplayName = InSpawnerDisplayName;
}
