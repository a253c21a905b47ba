#include "Capture/Widgets/SOstraCaptureRecovery.h"

#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/OstraCaptureSectionParts.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

// clang-format off
void SOstraCaptureRecovery::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	SetVisibility(TAttribute<EVisibility>::CreateLambda([this] { return OstraCaptureSectionParts::ShownWhen(Flow->CanResume()); }));
	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			OstraCaptureSectionParts::MakeHeader(LOCTEXT("RecoveryHeader", "RECOVERY"), bExpanded)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.Padding(FMargin(20, 12, 20, 0))
			.Visibility_Lambda([this] { return OstraCaptureSectionParts::ShownWhen(bExpanded); })
			[
				OstraCaptureSectionParts::MakeCard(
					SNew(SVerticalBox)
					+ SVerticalBox::Slot()
					.AutoHeight()
					[
						SNew(STextBlock)
						.Text_Lambda([this] { return Flow->GetRecoveryText(); })
						.Font(OstraStyle::GetFont(EOstraFont::Body))
						.ColorAndOpacity(OstraColors::TextMuted)
						.WrapTextAt(400.f)
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0, 10, 0, 0)
					[
						MakeButtons()
					],
					FMargin(18, 14))
			]
		]
	];
}

TSharedRef<SWidget> SOstraCaptureRecovery::MakeButtons()
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.FillWidth(1.f)
		.Padding(0, 0, 8, 0)
		[
			SNew(SBox)
			.HeightOverride(34.f)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
				.ButtonColorAndOpacity(OstraColors::PrimaryButton)
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				.IsEnabled_Lambda([this] { return !Flow->IsResumingUpload(); })
				.OnClicked_Lambda([this] {
					Flow->ResumeUpload();
					return FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(LOCTEXT("ResumeBtn", "Resume Upload"))
					.Font(OstraStyle::GetFont(EOstraFont::TileTitle))
					.ColorAndOpacity(FLinearColor::White)
				]
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			SNew(SBox)
			.HeightOverride(34.f)
			.WidthOverride(80.f)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
				.ButtonColorAndOpacity(OstraColors::ButtonMuted)
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				.OnClicked_Lambda([this] {
					Flow->DiscardProgress();
					return FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(LOCTEXT("DiscardBtn", "Discard"))
					.Font(OstraStyle::GetFont(EOstraFont::Body))
					.ColorAndOpacity(OstraColors::TextBody)
				]
			]
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
