// The dashboard's Model tab: the actors marked for model export, adding the selected mesh actor to
// them, and the "Export Models" button.

#pragma once

#include "CoreMinimal.h"
#include "Delegates/IDelegateInstance.h"
#include "Input/Reply.h"
#include "Layout/Visibility.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/SCompoundWidget.h"

class AActor;
class SVerticalBox;
class UObject;

/** Marks and unmarks static-mesh actors for model export and starts the export of the marked ones. */
class SOstraModelTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraModelTab) {}
	SLATE_END_ARGS()

	/** Follows the editor's selection and opened maps, builds the tab and fills the list. */
	void Construct(const FArguments& InArgs);
	~SOstraModelTab() override;

private:
	/** Reads the marked actors of the editor world again and rebuilds the rows. */
	void RefreshExportList();
	/** One row of the list: type chip, label and remove button. */
	TSharedRef<SWidget> GenerateExportRow(TWeakObjectPtr<AActor> Actor, int32 Index);

	FText GetStatusText() const;
	EVisibility GetListVisibility() const;
	EVisibility GetAddButtonVisibility() const;
	FText GetAddButtonLabel() const;
	EVisibility GetExportButtonVisibility() const;
	FText GetItemCountText() const;
	FText GetSummaryText() const;
	/** Whether the buttons take clicks: not while an export runs. */
	bool IsIdle() const;
	/** Repaints and re-reads the bound attributes. */
	void InvalidateTab();

	/** The first selected actor with a static mesh component becomes the add target. */
	void OnEditorSelectionChanged(UObject* Unused);
	FReply OnAddClicked();
	FReply OnRemoveClicked(int32 Index);
	FReply OnExportClicked();

	TArray<TWeakObjectPtr<AActor>> MarkedActors;
	TSharedPtr<SVerticalBox> ListBox;
	TWeakObjectPtr<AActor> SelectedActor;
	FDelegateHandle SelectionChangedHandle;
	FDelegateHandle MapOpenedHandle;
};
