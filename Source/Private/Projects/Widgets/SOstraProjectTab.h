// The dashboard's Project tab.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Core/OstraTypes.h"
#include "Types/SlateEnums.h"
#include "Widgets/SCompoundWidget.h"

class SOstraAssetCardRow;
class STextBlock;
template <typename OptionType> class SComboBox;

/**
 * Picks the active workspace and project, shows the active workspace, project and asset with the
 * connection state, creates projects and environment assets, and holds the asset card row. Every
 * selection lives in the editor subsystem; the selectors follow its list events.
 */
class SOstraProjectTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraProjectTab) {}
	SLATE_END_ARGS()

	virtual ~SOstraProjectTab() override = default;

	/** Builds the tab, follows the subsystem's events and, when signed in, starts the first refresh. */
	void Construct(const FArguments& InArgs);

private:
	FText GetActiveOrgText() const;
	FText GetActiveProjectText() const;
	FText GetActiveAssetText() const;
	/** "PERSONAL" for a person's own workspace, else "SHARED". */
	FText GetWorkspaceKindTag() const;
	/** Whether the tab is too narrow to put a selector beside its label. */
	bool IsSelectorStacked() const;

	TSharedRef<SWidget> MakeSelectorRow(const FText& Label, TSharedRef<SWidget> Selector,
	                                    TFunction<TSharedRef<SWidget>()> MakeTrailingWidget) const;
	TSharedRef<SWidget> MakeBreadcrumbItem(const TAttribute<FText>& Text, const FSlateFontInfo& Font,
	                                       const FLinearColor& Colour) const;
	TSharedRef<SWidget> MakeOrganisationCombo();
	TSharedRef<SWidget> MakeProjectCombo();

	void HandleOrgSelectionChanged(TSharedPtr<FOstraOrganisation> Picked, ESelectInfo::Type SelectInfo);
	void HandleProjectSelectionChanged(TSharedPtr<FOstraProject> Picked, ESelectInfo::Type SelectInfo);
	void RebuildOrganisationOptions();
	void RebuildProjectOptions();

	/** Fetches the workspaces, then corrects the active workspace and fetches its projects. */
	void RefreshOrganisations();
	/** Fetches the active workspace's projects, then corrects the active project and fetches its assets. */
	void RefreshProjects();
	/** Fetches the active project's assets, then corrects the active asset. */
	void RefreshAssets();

	FReply ShowCreateProjectDialog();
	FReply ShowCreateAssetDialog();
	/** Asks for a name in a modal dialog; returns once the dialog has closed. */
	FReply ShowCreateEntityDialog(const FText& Title, const FText& Prompt, const FText& Hint,
	                              TFunction<void(const FString&)> Submit);
	void CreateProject(const FString& Name);
	void CreateAsset(const FString& Name);
	/** Shows or clears the failure line under the cards. */
	void HandleCreateResult(bool bSuccess, const FText& FailureText);

	TArray<TSharedPtr<FOstraOrganisation>> OrganisationOptions;
	TArray<TSharedPtr<FOstraProject>> ProjectOptions;
	TSharedPtr<SComboBox<TSharedPtr<FOstraOrganisation>>> OrganisationCombo;
	TSharedPtr<SComboBox<TSharedPtr<FOstraProject>>> ProjectCombo;
	TSharedPtr<SOstraAssetCardRow> AssetCardRow;
	TSharedPtr<STextBlock> CreateErrorText;
};
