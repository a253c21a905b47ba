#include "Notes/Widgets/SOstraNotesHeader.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

TSharedRef<SWidget> SOstraNotesHeader::MakeFilterChip(const FText& Label, bool (FOstraNotesFlow::*IsOn)() const,
                                                      void (FOstraNotesFlow::*Set)(bool),
                                                      const FLinearColor& ActiveFill,
                                                      const FLinearColor& ActiveText) const
{
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	const auto IsChipOn = [WeakFlow, IsOn]()
	{
		const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
		return Pinned.IsValid() && ((*Pinned).*IsOn)();
	};
	return OstraStyle::MakeFilledButton(
	    {.Text = Label,
	     .Font = OstraStyle::GetFont(EOstraFont::Detail),
	     .Color = TAttribute<FSlateColor>::CreateLambda(
	         [IsChipOn, ActiveText] { return FSlateColor(IsChipOn() ? ActiveText : OstraColors::NotesQuietText); })},
	    TAttribute<FSlateColor>::CreateLambda(
	        [IsChipOn, ActiveFill] { return FSlateColor(IsChipOn() ? ActiveFill : OstraColors::NotesButtonFill); }),
	    FOnClicked::CreateLambda(
	        [WeakFlow, IsOn, Set]
	        {
		        if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
		        {
			        ((*Pinned).*Set)(!((*Pinned).*IsOn)());
		        }
		        return FReply::Handled();
	        }),
	    26.f, {.Padding = FMargin(10, 0, 10, 0)});
}

// clang-format off
void SOstraNotesHeader::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;

	TSharedRef<SWidget> Buttons =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
		[
			MakeFilterChip(LOCTEXT("FilterResolved", "Resolved"), &FOstraNotesFlow::IsShowingResolved,
			               &FOstraNotesFlow::SetShowResolved, OstraColors::ResolvedDark, OstraColors::Resolved)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
		[
			MakeFilterChip(LOCTEXT("FilterAssigned", "Assigned to me"), &FOstraNotesFlow::IsAssignedToMe,
			               &FOstraNotesFlow::SetAssignedToMe, OstraColors::OrangeDark, OstraColors::Orange)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			OstraStyle::MakeFilledButton(
				{.Text = LOCTEXT("RefreshBtn", "\u21BB  Refresh"), .Font = OstraStyle::GetFont(EOstraFont::Detail), .Color = OstraColors::NotesIcon},
				OstraColors::NotesButtonFill,
				FOnClicked::CreateLambda([WeakFlow] {
					if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
					{
						Pinned->Refresh();
					}
					return FReply::Handled();
				}),
				26.f,
				{.Padding = FMargin(12, 0, 12, 0), .IsEnabled = TAttribute<bool>::CreateLambda([WeakFlow] {
					const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
					return Pinned.IsValid() && Pinned->CanRefresh();
				})})
		];

	ChildSlot
	[
		OstraStyle::MakeLinedPanel(
			OstraStyle::MakeFlowRow(
				SNew(STextBlock)
				.Text_Lambda([WeakFlow] {
					const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
					const FString Name = Pinned.IsValid() ? Pinned->GetActiveAssetName() : FString();
					return Name.IsEmpty() ? LOCTEXT("NotesHeader", "Notes")
					                      : FText::Format(LOCTEXT("NotesFor", "Notes  \u00B7  {0}"), FText::FromString(Name));
				})
				.Font(OstraStyle::GetFont(EOstraFont::Title))
				.ColorAndOpacity(FLinearColor::White),
				Buttons),
			FMargin(0, 0, 0, 1), OstraColors::LoginCard, OstraColors::HeaderBackground, FMargin(16, 10, 16, 10))
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
