#include "Video/Widgets/SOstraVideoUploadCard.h"

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Widgets/SOstraVideoTabWidgets.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

bool SOstraVideoUploadCard::IsUploadOn() const
{
	const FOstraVideoSettings* Current = Flow->FindSelectedSettings();
	return Current ? Current->bUploadOnFinish : true;
}

FText SOstraVideoUploadCard::GetTargetText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	const FOstraSequenceInfo* Selected = Flow->GetSelectedSequence();
	const FOstraVideoSettings* Current = Flow->FindSelectedSettings();
	if (Selected && Current && Current->Codec == EOstraVideoCodec::PNG_Sequence)
	{
		return LOCTEXT("PngNotUploaded", "PNG sequences are not uploaded: a video version holds one clip file.");
	}
	return Subsystem && Selected
	           ? FText::FromString(FString::Printf(TEXT("%s / %s \u00B7 Video"), *Subsystem->ActiveProject.Name,
	                                               *Selected->DisplayName))
	           : FText::GetEmpty();
}

// clang-format off
void SOstraVideoUploadCard::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	ChildSlot
	[
		OstraStyle::MakeCard(
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
			[
				OstraStyle::MakeTitleAndSubtitle(
					{LOCTEXT("UploadLabel", "Upload to Ostra web app when render finishes"),
					 OstraStyle::GetFont(EOstraFont::Subtitle), OstraColors::VideoText},
					{TAttribute<FText>::CreateLambda([this] { return GetTargetText(); }),
					 OstraStyle::GetFont(EOstraFont::Body), OstraColors::VideoSecondaryText},
					4)
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(16, 0, 0, 0)
			[
				BuildSwitch()
			],
			FMargin(16, 18, 16, 18), OstraColors::CardBorder, OstraColors::CardFill)
	];
}

TSharedRef<SWidget> SOstraVideoUploadCard::BuildSwitch()
{
	return SNew(SBox)
		.WidthOverride(34)
		.HeightOverride(18)
		[
			SNew(SButton)
			.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder"))
			.ContentPadding(FMargin(0))
			.IsEnabled(TAttribute<bool>::CreateLambda([this] { return !Flow->IsRendering(); }))
			.OnClicked_Lambda([this]
			{
				Flow->GetSelectedSettings().bUploadOnFinish = !IsUploadOn();
				return FReply::Handled();
			})
			[
				SNew(SBorder)
				.BorderImage(OstraVideoTabWidgets::GetRoundedBrush(9.f))
				.BorderBackgroundColor_Lambda([this] { return FSlateColor(IsUploadOn() ? OstraColors::VideoAccent : OstraColors::VideoSwitchOff); })
				.Padding_Lambda([this] { return IsUploadOn() ? FMargin(18, 2, 2, 2) : FMargin(2, 2, 18, 2); })
				[
					SNew(SBox).WidthOverride(14).HeightOverride(14)
					[
						SNew(SBorder).BorderImage(OstraVideoTabWidgets::GetRoundedBrush(7.f)).BorderBackgroundColor(FLinearColor::White)
					]
				]
			]
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
