#include "Notes/Widgets/SOstraNoteBubble.h"

#include "Core/OstraColors.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Misc/DateTime.h"
#include "Styling/AppStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

void SOstraNoteBubble::Construct(const FArguments& InArgs)
{
	const FOstraComment& Reply = InArgs._Reply;
	const bool bOwn = !InArgs._UserId.IsEmpty() && Reply.UserId.Equals(InArgs._UserId, ESearchCase::IgnoreCase);
	const FString Author = Reply.AuthorName.IsEmpty() ? FString(TEXT("Unknown")) : Reply.AuthorName;
	FDateTime Parsed;
	const FString Date = FDateTime::ParseIso8601(*Reply.DateCreated, Parsed)
	                         ? FString::Printf(TEXT("%s %d, %d  \u00B7  %02d:%02d"),
	                                           FOstraEngineUtils::GetShortMonthName(Parsed.GetMonth()), Parsed.GetDay(),
	                                           Parsed.GetYear(), Parsed.GetHour(), Parsed.GetMinute())
	                         : Reply.DateCreated.Left(16);
	const EHorizontalAlignment Side = bOwn ? HAlign_Right : HAlign_Left;
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();

	// clang-format off
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::Get().GetBrush("NoBorder"))
		.BorderBackgroundColor(FLinearColor::Transparent)
		.Padding(FMargin(16, 8, 16, 8))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(bOwn ? 0.2f : 0.f)
			+ SHorizontalBox::Slot()
			.FillWidth(1.f)
			.HAlign(Side)
			[
				SNew(SBox)
				.MaxDesiredWidth(260.f)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot()
					.AutoHeight()
					[
						SNew(SBorder)
						.BorderImage(WhiteBrush)
						.BorderBackgroundColor(bOwn ? OstraColors::Orange : OstraColors::NotesBubble)
						.Padding(FMargin(14, 10, 14, 10))
						[
							SNew(STextBlock)
							.Text(FText::FromString(Reply.Body))
							.Font(OstraStyle::GetFont(EOstraFont::Field))
							.ColorAndOpacity(bOwn ? FLinearColor::White : OstraColors::NotesBubbleText)
							.WrapTextAt(260.f)
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0, 5, 0, 0)
					.HAlign(Side)
					[
						SNew(STextBlock)
						.Text(FText::FromString(Author + TEXT("  \u00B7  ") + Date))
						.Font(OstraStyle::GetFont(EOstraFont::Caption))
						.ColorAndOpacity(OstraColors::NotesBubbleMeta)
					]
				]
			]
			+ SHorizontalBox::Slot().FillWidth(bOwn ? 0.f : 0.2f)
		]
	];
	// clang-format on
}
