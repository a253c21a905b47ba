// The Project tab's selectors and the refresh chain that checks a restored selection against the service.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Projects/Widgets/SOstraProjectTab.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraProjectTab"

namespace
{
	template <typename RecordType> bool ListHasId(const TArray<RecordType>& List, const FString& Id)
	{
		return List.ContainsByPredicate([&Id](const RecordType& Entry)
		                                { return Entry.Id.Equals(Id, ESearchCase::IgnoreCase); });
	}

	/**
	 * Replaces the options with fresh copies of the subsystem's list and selects the active entry
	 * directly, which the selection handlers ignore: a re-selection never calls back into the subsystem.
	 */
	template <typename RecordType>
	void RebuildOptions(TArray<TSharedPtr<RecordType>>& Options,
	                    const TSharedPtr<SComboBox<TSharedPtr<RecordType>>>& Combo, const TArray<RecordType>& List,
	                    const FString& ActiveId)
	{
		Options.Empty();
		for (const RecordType& Entry : List)
		{
			Options.Add(MakeShared<RecordType>(Entry));
		}
		if (!Combo.IsValid())
		{
			return;
		}
		Combo->RefreshOptions();
		if (ActiveId.IsEmpty())
		{
			return;
		}
		for (const TSharedPtr<RecordType>& Option : Options)
		{
			if (Option->Id.Equals(ActiveId, ESearchCase::IgnoreCase))
			{
				Combo->SetSelectedItem(Option, ESelectInfo::Direct);
				return;
			}
		}
	}

	template <typename RecordType> TSharedRef<SWidget> MakeOptionRow(TSharedPtr<RecordType> Option)
	{
		return SNew(STextBlock)
		    .Text(FText::FromString(Option.IsValid() ? Option->Name : FString()))
		    .Font(OstraStyle::GetFont(EOstraFont::Field))
		    .Margin(FMargin(4, 2, 4, 2));
	}
} // namespace

// clang-format off
TSharedRef<SWidget> SOstraProjectTab::MakeOrganisationCombo()
{
	return SAssignNew(OrganisationCombo, SComboBox<TSharedPtr<FOstraOrganisation>>)
		.OptionsSource(&OrganisationOptions)
		.OnGenerateWidget_Lambda([](TSharedPtr<FOstraOrganisation> Option) { return MakeOptionRow(Option); })
		.OnSelectionChanged(this, &SOstraProjectTab::HandleOrgSelectionChanged)
		[
			SNew(STextBlock)
			.Text(this, &SOstraProjectTab::GetActiveOrgText)
			.Font(OstraStyle::GetFont(EOstraFont::Field))
		];
}
// clang-format on

// clang-format off
TSharedRef<SWidget> SOstraProjectTab::MakeProjectCombo()
{
	return SAssignNew(ProjectCombo, SComboBox<TSharedPtr<FOstraProject>>)
		.OptionsSource(&ProjectOptions)
		.OnGenerateWidget_Lambda([](TSharedPtr<FOstraProject> Option) { return MakeOptionRow(Option); })
		.OnSelectionChanged(this, &SOstraProjectTab::HandleProjectSelectionChanged)
		[
			SNew(STextBlock)
			.Text(this, &SOstraProjectTab::GetActiveProjectText)
			.Font(OstraStyle::GetFont(EOstraFont::Field))
		];
}
// clang-format on

void SOstraProjectTab::RebuildOrganisationOptions()
{
	if (const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		RebuildOptions(OrganisationOptions, OrganisationCombo, Subsystem->Organisations,
		               Subsystem->ActiveOrganisation.Id);
	}
}

void SOstraProjectTab::RebuildProjectOptions()
{
	if (const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		RebuildOptions(ProjectOptions, ProjectCombo, Subsystem->Projects, Subsystem->ActiveProject.Id);
	}
}

void SOstraProjectTab::HandleOrgSelectionChanged(TSharedPtr<FOstraOrganisation> Picked, ESelectInfo::Type SelectInfo)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Picked.IsValid() || SelectInfo == ESelectInfo::Direct || !Subsystem)
	{
		return;
	}
	// The events this raises rebuild both selectors before the project fetch starts.
	Subsystem->SetActiveOrganisation(*Picked);
	RefreshProjects();
	Subsystem->BroadcastStatus(
	    FText::Format(LOCTEXT("Organisation", "Workspace Changed - {0}."), FText::FromString(Picked->Name)).ToString());
}

void SOstraProjectTab::HandleProjectSelectionChanged(TSharedPtr<FOstraProject> Picked, ESelectInfo::Type SelectInfo)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Picked.IsValid() || SelectInfo == ESelectInfo::Direct || !Subsystem)
	{
		return;
	}
	Subsystem->SetActiveProject(*Picked);
	if (CreateErrorText.IsValid())
	{
		CreateErrorText->SetText(FText::GetEmpty());
	}
	RefreshAssets();
	Subsystem->BroadcastStatus(
	    FText::Format(LOCTEXT("Project", "Project Changed - {0}."), FText::FromString(Picked->Name)).ToString());
}

void SOstraProjectTab::RefreshOrganisations()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !Subsystem->IsAuthenticated())
	{
		return;
	}
	Subsystem->BroadcastStatus(TEXT("Refreshing Organisations"));
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	Subsystem->FetchOrganisationsAsync(
	    [WeakTab](bool bSuccess, TArray<FOstraOrganisation>)
	    {
		    const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin();
		    UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		    if (!bSuccess || !Tab.IsValid() || !Subsystem || Subsystem->Organisations.IsEmpty())
		    {
			    return;
		    }
		    // A restored workspace the user no longer belongs to gives way to the user's own, listed first.
		    const FString& ActiveId = Subsystem->ActiveOrganisation.Id;
		    if (ActiveId.IsEmpty() || !ListHasId(Subsystem->Organisations, ActiveId))
		    {
			    Subsystem->SetActiveOrganisation(Subsystem->Organisations[0]);
		    }
		    Tab->RefreshProjects();
	    });
}

void SOstraProjectTab::RefreshProjects()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !Subsystem->IsAuthenticated())
	{
		return;
	}
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	Subsystem->FetchProjectsAsync(
	    [WeakTab](bool bSuccess, TArray<FOstraProject>)
	    {
		    const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin();
		    UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		    if (!bSuccess || !Tab.IsValid() || !Subsystem || Subsystem->ActiveProject.Id.IsEmpty())
		    {
			    return;
		    }
		    // A project that is gone is cleared, never replaced: the user picks the next one.
		    if (!ListHasId(Subsystem->Projects, Subsystem->ActiveProject.Id))
		    {
			    Subsystem->SetActiveProject(FOstraProject());
			    return;
		    }
		    Tab->RefreshAssets();
	    });
}

void SOstraProjectTab::RefreshAssets()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Subsystem->ActiveProject.Id.IsEmpty())
	{
		return;
	}
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());
	Subsystem->FetchAssetsAsync(Subsystem->ActiveProject.Id,
	                            [WeakTab](bool bSuccess, TArray<FOstraAsset>)
	                            {
		                            const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin();
		                            UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		                            if (!bSuccess || !Tab.IsValid() || !Subsystem ||
		                                Subsystem->ActiveAsset.Id.IsEmpty())
		                            {
			                            return;
		                            }
		                            if (!ListHasId(Subsystem->Assets, Subsystem->ActiveAsset.Id))
		                            {
			                            Subsystem->SetActiveAsset(FOstraAsset());
		                            }
	                            });
}

#undef LOCTEXT_NAMESPACE
