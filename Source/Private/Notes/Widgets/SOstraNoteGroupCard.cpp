/*
 * Builds one collapsible card for a group of notes: a header button with an arrow, the upper-cased
 * group name, an open or all-resolved tag and a summary of note count and latest update, and under
 * it the group's note rows beside a thin rail. The card keeps no state of its own. Its notes and
 * Expanded flag come from its arguments, and a header click only fires OnToggled, so the card's
 * owner must build a new card to show a changed state. CountOpen and FormatDate are static, so
 * other widgets can use them without a card.
 */
#include "Notes/Widgets/SOstraNoteGroupCard.h"

#include "Core/OstraColors.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Misc/DateTime.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/Widgets/SOstraNoteRow.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// Null entries count as neither open nor resolved; an empty array gives 0.
int32 SOstraNoteGroupCard::CountOpen(const TArray<TSharedPtr<FOstraNote>>& Notes)
{
	int32 Open = 0;
	for (const TSharedPtr<FOstraNote>& Note : Notes)
	{
		Open += Note.IsValid() && !FOstraNotesFlow::IsResolved(*Note) ? 1 : 0;
	}
	return Open;
}

FString SOstraNoteGroupCard::FormatDate(const FString& Date)
{
	FDateTime Parsed;
	// On a parsed ISO 8601 time such as "2025-03-05T14:20:00Z" this gives the short month name,
	// then "5, 2025".
	if (FDateTime::ParseIso8601(*Date, Parsed))
	{
		return FString::Printf(TEXT("%s %d, %d"), FOstraEngineUtils::GetShortMonthName(Parsed.GetMonth()),
		                       Parsed.GetDay(), Parsed.GetYear());
	}
	// When parsing fails, the raw text is cut to its first 10 characters; a shorter text,
	// including an empty one, comes back whole.
	return Date.Left(10);
}

// clang-format off
void SOstraNoteGroupCard::Construct(const FArguments& InArgs)
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const TArray<TSharedPtr<FOstraNote>>& Notes = InArgs._Notes;
	const bool bExpanded = InArgs._Expanded;
	const int32 OpenCount = CountOpen(Notes);
	// At least one note is needed, so an empty group shows "[0 OPEN]" rather than "[ALL
	// RESOLVED]".
	const bool bAllResolved = OpenCount == 0 && Notes.Num() > 0;
	// The latest date is found by case-insensitive string comparison, not by parsing. It starts
	// empty, so any non-empty date replaces it; if every date is empty it stays empty and the
	// summary ends after "UPDATED".
	FString Latest;
	for (const TSharedPtr<FOstraNote>& Note : Notes)
	{
		if (Note.IsValid() && Note->DateModified.Compare(Latest, ESearchCase::IgnoreCase) > 0)
		{
			Latest = Note->DateModified;
		}
	}

	const TSharedRef<SVerticalBox> NotesBox = SNew(SVerticalBox);
	// Each entry gets its position as Index, null ones included, so row numbers and stripes follow
	// the array even where a null note renders as an empty row.
	for (int32 Index = 0; Index < Notes.Num(); ++Index)
	{
		NotesBox->AddSlot().AutoHeight()[SNew(SOstraNoteRow).Flow(InArgs._Flow).Note(Notes[Index]).Index(Index)];
	}
	// For example, 3 notes whose latest date is 2025-03-05 give "3 NOTES · UPDATED" followed by
	// that upper-cased date. Only exactly 1 takes the singular, so 0 reads "0 NOTES".
	const FString Summary = FString::Printf(TEXT("%d %s  \u00B7  Updated %s"), Notes.Num(),
	                                        Notes.Num() == 1 ? TEXT("note") : TEXT("notes"), *FormatDate(Latest))
	                            .ToUpper();
	const FString Tag = bAllResolved ? FString(TEXT("[ALL RESOLVED]")) : FString::Printf(TEXT("[%d OPEN]"), OpenCount);
	// The delegate is copied out of InArgs so the click lambda owns it after Construct returns.
	const FSimpleDelegate OnToggled = InArgs._OnToggled;

	TSharedRef<SWidget> HeaderButton =
		SNew(SButton)
		.ButtonStyle(&OstraStyle::GetGalleryCellButtonStyle())
		.ContentPadding(FMargin(4, 10, 4, 10))
		.OnClicked_Lambda([OnToggled] {
			OnToggled.ExecuteIfBound();
			return FReply::Handled();
		})
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 10, 0)
				[
					SNew(SImage)
					.Image(FAppStyle::Get().GetBrush(bExpanded ? "TreeArrow_Expanded" : "TreeArrow_Collapsed"))
					.ColorAndOpacity(OstraColors::NotesCardArrow)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f)
				[
					SNew(STextBlock)
					.Text(FText::FromString(InArgs._DisplayName.ToUpper()))
					.Font(OstraStyle::GetFont(EOstraFont::Title))
					.ColorAndOpacity(OstraColors::NotesCardTitle)
					.AutoWrapText(true)
				]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(10, 0, 0, 0)
				[
					SNew(STextBlock)
					.Text(FText::FromString(Tag))
					.Font(OstraStyle::GetFont(EOstraFont::Label))
					.ColorAndOpacity(bAllResolved ? OstraColors::Resolved : OstraColors::Orange)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 4, 0, 0)
			[
				SNew(STextBlock)
				.Text(FText::FromString(Summary))
				.Font(OstraStyle::GetFont(EOstraFont::Detail))
				.ColorAndOpacity(OstraColors::NotesSecondaryText)
				.AutoWrapText(true)
			]
		];

	// The rows are always built; Expanded only collapses their box, and that visibility is fixed
	// until the card is rebuilt.
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::NotesCardFill)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[HeaderButton]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(4, 6, 4, 0)
			[
				OstraStyle::MakeDivider(OstraColors::LoginWaitingButton)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 6, 0, 8)
			[
				SNew(SBox)
				.Visibility(bExpanded ? EVisibility::Visible : EVisibility::Collapsed)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.Padding(18, 0, 0, 0)
					[
						SNew(SBox)
						.WidthOverride(2.f)
						[
							SNew(SBorder).BorderImage(WhiteBrush).BorderBackgroundColor(OstraColors::NotesCardRail)
						]
					]
					+ SHorizontalBox::Slot().FillWidth(1.f)[NotesBox]
				]
			]
		]
	];
}
// clang-format on
