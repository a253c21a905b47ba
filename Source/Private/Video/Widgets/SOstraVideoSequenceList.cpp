#include "Video/Widgets/SOstraVideoSequenceList.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Widgets/SOstraVideoSequenceCard.h"
#include "Video/Widgets/SOstraVideoTabWidgets.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

// clang-format off
void SOstraVideoSequenceList::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	RowPadding = InArgs._RowPadding;
	OnAddSequence = InArgs._OnAddSequence;
	OnSequenceClicked = InArgs._OnSequenceClicked;
	const TAttribute<float> Width = InArgs._Width;
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();

	ChildSlot
	[
		SNew(SBox)
		.WidthOverride_Lambda([Width] { return FOptionalSize(Width.Get()); })
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::VideoFrame)
			.Padding(FMargin(0, 0, 1, 0))
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::Background)
				.Padding(0)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight()
					[
						OstraVideoTabWidgets::MakeSectionBar(LOCTEXT("SequencesHeader", "SEQUENCES"),
						                                     BuildHeader(InArgs._OnRescan))
					]
					+ SVerticalBox::Slot().AutoHeight()
					[
						SNew(SButton)
						.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
						.Visibility_Lambda([this]
						{ return Flow->HasResumableUpload() ? EVisibility::Visible : EVisibility::Collapsed; })
						.OnClicked_Lambda([this]
						{
							Flow->ResumeUpload();
							return FReply::Handled();
						})
						[
							SNew(STextBlock)
							.Text(LOCTEXT("ResumeUpload", "Resume upload"))
							.Font(OstraStyle::GetFont(EOstraFont::Field))
							.ColorAndOpacity(OstraColors::VideoAccent)
						]
					]
					+ SVerticalBox::Slot().FillHeight(1.f)
					[
						SNew(SScrollBox)
						+ SScrollBox::Slot().Padding(14)
						[
							SAssignNew(Cards, SVerticalBox)
						]
					]
				]
			]
		]
	];
}

TSharedRef<SWidget> SOstraVideoSequenceList::BuildHeader(const FOnClicked& OnRescan)
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 14, 0)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
			[
				SNew(SBox).WidthOverride(7).HeightOverride(7)
				[
					SNew(SBorder)
					.BorderImage(OstraVideoTabWidgets::GetRoundedBrush(3.5f))
					.BorderBackgroundColor(OstraColors::VideoWatchingDot)
				]
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("Watching", "Watching"))
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(OstraColors::VideoQuietText)
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.OnClicked(OnRescan)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("Rescan", "Rescan"))
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(OstraColors::VideoAccent)
			]
		];
}

void SOstraVideoSequenceList::Refresh()
{
	Cards->ClearChildren();
	for (int32 Index = 0; Index < Flow->GetSequences().Num(); ++Index)
	{
		Cards->AddSlot().AutoHeight().Padding(0, 0, 0, 8)
		[
			SNew(SOstraVideoSequenceCard)
			.Flow(Flow)
			.SequenceIndex(Index)
			.RowPadding(RowPadding)
			.OnSelected_Lambda([this, Index] { return OnSequenceClicked.Execute(Index); })
		];
	}
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	Cards->AddSlot().AutoHeight().Padding(0, 0, 0, 8)
	[
		SNew(SButton)
		.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		.ContentPadding(FMargin(0))
		.OnClicked(OnAddSequence)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::VideoAddSequenceFrame)
			.Padding(1)
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::Background)
				.Padding(12)
				.HAlign(HAlign_Center)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("AddSeq", "+ Add sequence manually"))
					.Font(OstraStyle::GetFont(EOstraFont::Field))
					.ColorAndOpacity(OstraColors::VideoQuietText)
				]
			]
		]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
