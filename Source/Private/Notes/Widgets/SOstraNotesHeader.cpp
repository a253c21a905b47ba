/*
 * Builds the Notes tab's top band: a title naming the active asset, the Resolved and "Assigned to
 * me" filter chips, and a Refresh button. Colours, enabled state and title are lambda attributes
 * that pin the flow each time they are read, so they follow the flow without rebuilding the
 * header. If the flow is gone, the chips draw as off, Refresh is disabled and the title falls back
 * to "Notes". The header holds the flow strongly in Flow but gives its lambdas only weak copies.
 */
#include "Notes/Widgets/SOstraNotesHeader.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

// A getter and setter are passed as member function pointers so one builder serves both filters.
// The chip keeps no state: whether it is on is always read from the flow.
TSharedRef<SWidget> SOstraNotesHeader::MakeFilterChip(const FText& Label, bool (FOstraNotesFlow::*IsOn)() const,
                                                      void (FOstraNotesFlow::*Set)(bool),
                                                      const FLinearColor& ActiveFill,
                                                      const FLinearColor& ActiveText) const
{
	// This reads the member Flow, so Construct must assign Flow before building any chip.
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	// Both the fill lambda and the text lambda use IsChipOn, so they always agree; it returns
	// false once the flow is gone.
	const auto IsChipOn = [WeakFlow, IsOn]()
	{
		const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
		return Pinned.IsValid() && ((*Pinned).*IsOn)();
	};
	// The 26-unit height matches the Refresh button's box so the three controls line up.
	return SNew(SBox).HeightOverride(
	    26.f)[SNew(SButton)
	              .ButtonStyle(&OstraStyle::GetFlatButtonStyle())
	              .HAlign(HAlign_Center)
	              .VAlign(VAlign_Center)
	              .ContentPadding(FMargin(10, 0, 10, 0))
	              .ButtonColorAndOpacity_Lambda(
	                  [IsChipOn, ActiveFill]
	                  { return FSlateColor(IsChipOn() ? ActiveFill : OstraColors::NotesButtonFill); })
	              .OnClicked_Lambda(
	                  [WeakFlow, IsOn, Set]
	                  {
		                  // A click writes the negation of the current value. For example, while
		                  // resolved notes are shown, the click calls SetShowResolved(false).
		                  if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
		                  {
			                  ((*Pinned).*Set)(!((*Pinned).*IsOn)());
		                  }
		                  return FReply::Handled();
	                  })[SNew(STextBlock)
	                         .Text(Label)
	                         .Font(OstraStyle::GetFont(EOstraFont::Detail))
	                         .ColorAndOpacity_Lambda(
	                             [IsChipOn, ActiveText]
	                             { return FSlateColor(IsChipOn() ? ActiveText : OstraColors::NotesQuietText); })]];
}

// clang-format off
void SOstraNotesHeader::Construct(const FArguments& InArgs)
{
	// Flow is set first because MakeFilterChip, called while building Buttons below, reads it.
	Flow = InArgs._Flow;
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();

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
			SNew(SBox)
			.HeightOverride(26.f)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				.ContentPadding(FMargin(12, 0, 12, 0))
				.ButtonColorAndOpacity(OstraColors::NotesButtonFill)
				.IsEnabled_Lambda([WeakFlow] {
					// Refresh is enabled only while the flow is alive and reports CanRefresh; the
					// click pins the flow again in case it is gone by then.
					const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
					return Pinned.IsValid() && Pinned->CanRefresh();
				})
				.OnClicked_Lambda([WeakFlow] {
					if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
					{
						Pinned->Refresh();
					}
					return FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(LOCTEXT("RefreshBtn", "\u21BB  Refresh"))
					.Font(OstraStyle::GetFont(EOstraFont::Detail))
					.ColorAndOpacity(OstraColors::NotesIcon)
				]
			]
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::LoginCard)
		.Padding(FMargin(0, 0, 0, 1))
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::HeaderBackground)
			.Padding(FMargin(16, 10, 16, 10))
			[
				OstraStyle::MakeFlowRow(
					SNew(STextBlock)
					.Text_Lambda([WeakFlow] {
						const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
						// A missing flow or an empty asset name gives the plain "Notes" title;
						// otherwise the title is "Notes · " followed by the name.
						const FString Name = Pinned.IsValid() ? Pinned->GetActiveAssetName() : FString();
						return Name.IsEmpty() ? LOCTEXT("NotesHeader", "Notes")
						                      : FText::Format(LOCTEXT("NotesFor", "Notes  \u00B7  {0}"), FText::FromString(Name));
					})
					.Font(OstraStyle::GetFont(EOstraFont::Title))
					.ColorAndOpacity(FLinearColor::White),
					Buttons)
			]
		]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
