/*
 * Shows the flow's camera groups and model groups as two collapsible sections of group cards.
 * Rebuild clears everything and builds it again each time the flow broadcasts OnGroupsChanged.
 * Section open state is kept in two bools and card open state in two sets of keys, all on the
 * list, so it survives rebuilds. Toggling a card changes its set and asks the flow to regroup,
 * which leads back to Rebuild. While the flow is searching, every section and card shows open
 * whatever its stored state.
 */
#include "Notes/Widgets/SOstraNotesList.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/Widgets/SOstraNoteGroupCard.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

void SOstraNotesList::Construct(const FArguments& InArgs)
{
	// Flow is dereferenced below without a check, so the Flow argument must be non-null.
	Flow = InArgs._Flow;
	ChildSlot[SNew(SScrollBox) + SScrollBox::Slot().Padding(0, 10, 0, 10)[SAssignNew(Sections, SVerticalBox)]];
	// AddSP and AddSPLambda bind through the widget's shared pointer, so the handlers stop running
	// once the list is destroyed.
	Flow->OnGroupsChanged.AddSP(this, &SOstraNotesList::Rebuild);
	Flow->OnAssetChanged.AddSPLambda(this,
	                                 [this]
	                                 {
		                                 // Only the card sets are emptied; both section flags keep
		                                 // their values. Nothing is rebuilt here, so the cleared
		                                 // sets show at the next Rebuild.
		                                 ExpandedCameraGroups.Empty();
		                                 ExpandedModelGroups.Empty();
	                                 });
}

void SOstraNotesList::Rebuild()
{
	// A section with no groups adds nothing, so with no groups at all the list is empty.
	Sections->ClearChildren();
	AddSection(LOCTEXT("CameraNotesSection", "Camera"), &SOstraNotesList::bCameraSectionExpanded,
	           Flow->GetCameraGroups(), &SOstraNotesList::BuildCameraCard, 0.f);
	// The Model section gets a 10-unit top gap only when a Camera section was drawn above it.
	AddSection(LOCTEXT("ModelNotesSection", "Model"), &SOstraNotesList::bModelSectionExpanded, Flow->GetModelGroups(),
	           &SOstraNotesList::BuildModelCard, Flow->GetCameraGroups().Num() > 0 ? 10.f : 0.f);
}

template <typename GroupType>
void SOstraNotesList::AddSection(const FText& Title, bool SOstraNotesList::*SectionFlag,
                                 const TArray<GroupType>& Groups,
                                 TSharedRef<SWidget> (SOstraNotesList::*BuildCardOf)(const GroupType&),
                                 float TopPadding)
{
	if (Groups.Num() == 0)
	{
		return;
	}
	const TWeakPtr<SOstraNotesList> WeakList = StaticCastSharedRef<SOstraNotesList>(AsShared());
	// The search state is captured once per rebuild.
	const bool bSearching = Flow->IsSearching();
	const auto IsExpanded = [WeakList, SectionFlag, bSearching]
	{
		const TSharedPtr<SOstraNotesList> List = WeakList.Pin();
		// The section flag is read through a member pointer each time visibility is evaluated, so
		// toggling a section header shows or hides its cards without a rebuild.
		return bSearching || (List.IsValid() && (*List).*SectionFlag);
	};
	const TSharedRef<SVerticalBox> Cards =
	    SNew(SVerticalBox)
	        .Visibility_Lambda([IsExpanded] { return IsExpanded() ? EVisibility::Visible : EVisibility::Collapsed; });
	int32 OpenTotal = 0;
	for (const GroupType& Group : Groups)
	{
		Cards->AddSlot().AutoHeight().Padding(12, 0, 12, 10)[(this->*BuildCardOf)(Group)];
		// The header chip sums the open notes of every group; for example, groups with 2 and 1
		// open notes show 3.
		OpenTotal += SOstraNoteGroupCard::CountOpen(Group.Notes);
	}
	const TSharedRef<SWidget> Chip = OstraStyle::MakeChip(FText::AsNumber(OpenTotal));
	Chip->SetToolTipText(LOCTEXT("OpenNotesChipTip", "Open notes"));
	Sections->AddSlot().AutoHeight().Padding(0, TopPadding, 0, 0)[OstraStyle::MakeCollapsibleSectionHeader(
	    Title.ToUpper(), OstraStyle::GetFont(EOstraFont::SectionTitle), IsExpanded,
	    [WeakList, SectionFlag]
	    {
		    if (const TSharedPtr<SOstraNotesList> List = WeakList.Pin())
		    {
			    (*List).*SectionFlag = !((*List).*SectionFlag);
		    }
	    },
	    Chip, nullptr, OstraColors::SectionBackground, OstraColors::SectionTitle)];
	Sections->AddSlot().AutoHeight().Padding(0, 12, 0, 0)[Cards];
}

TSharedRef<SWidget> SOstraNotesList::BuildCameraCard(const FOstraNotesFlow::FCameraGroup& Group)
{
	return BuildGroupCard(Group.Key, Group.DisplayName, Group.Notes, &SOstraNotesList::ExpandedCameraGroups);
}

TSharedRef<SWidget> SOstraNotesList::BuildModelCard(const FOstraNotesFlow::FModelNoteGroup& Group)
{
	// An empty object name only changes the displayed name; the key stays the raw name, so all
	// groups with an empty name share one expansion key.
	const FString Name = Group.SceneObjectName.IsEmpty() ? FString(TEXT("(unknown object)")) : Group.SceneObjectName;
	return BuildGroupCard(Group.SceneObjectName, Name, Group.Notes, &SOstraNotesList::ExpandedModelGroups);
}

TSharedRef<SWidget> SOstraNotesList::BuildGroupCard(const FString& Key, const FString& DisplayName,
                                                    const TArray<TSharedPtr<FOstraNote>>& Notes,
                                                    TSet<FString> SOstraNotesList::*Expanded)
{
	const TWeakPtr<SOstraNotesList> WeakList = StaticCastSharedRef<SOstraNotesList>(AsShared());
	// A card opened or closed regroups the notes, which rebuilds the list.
	return SNew(SOstraNoteGroupCard)
	    .Flow(Flow)
	    .Key(Key)
	    .DisplayName(DisplayName)
	    .Notes(Notes)
	    .Expanded((this->*Expanded).Contains(Key) || Flow->IsSearching())
	    .OnToggled_Lambda(
	        [WeakList, Key, Expanded]
	        {
		        const TSharedPtr<SOstraNotesList> List = WeakList.Pin();
		        if (!List.IsValid())
		        {
			        return;
		        }
		        // The set is reached through a member pointer, so one lambda serves camera and
		        // model cards; a click adds the key if absent and removes it if present.
		        TSet<FString>& Set = (*List).*Expanded;
		        if (Set.Contains(Key))
		        {
			        Set.Remove(Key);
		        }
		        else
		        {
			        Set.Add(Key);
		        }
		        // The list doesn't change its own children here; regrouping makes the flow rebuild
		        // the list with the new expansion state.
		        List->Flow->Regroup();
	        });
}

#undef LOCTEXT_NAMESPACE
