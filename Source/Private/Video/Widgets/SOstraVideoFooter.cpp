#include "Video/Widgets/SOstraVideoFooter.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

FText SOstraVideoFooter::GetFooterText() const
{
	const int32 Ticked = Flow->CountTickedCuts();
	const FOstraSequenceInfo* Sequence = Flow->GetSelectedSequence();
	if (!Sequence)
	{
		return FText::FromString(FString::Printf(TEXT("%d clip(s) selected"), Ticked));
	}
	const int32 Version = Flow->GetMaxVideoVersion(*Sequence);
	return FText::FromString(
	    FString::Printf(TEXT("VERSION %d \u2192 %d \u00B7 %d clip(s) selected"), Version, Version + 1, Ticked));
}

FText SOstraVideoFooter::GetRenderButtonText() const
{
	if (Flow->IsRendering())
	{
		return LOCTEXT("StopBtn", "Stop");
	}
	const int32 Ticked = Flow->CountTickedCuts();
	const FOstraVideoSettings* Settings = Flow->FindSelectedSettings();
	// A PNG sequence is never uploaded, so the button does not promise it.
	if (Flow->GetSelectedIndex() != -1 && Settings && Settings->bUploadOnFinish &&
	    Settings->Codec != EOstraVideoCodec::PNG_Sequence)
	{
		return FText::FromString(FString::Printf(TEXT("Render & Upload (%d clips)"), Ticked));
	}
	return FText::FromString(FString::Printf(TEXT("Render (%d clips)"), Ticked));
}

FSlateColor SOstraVideoFooter::GetRenderButtonColor() const
{
	if (Flow->IsRendering())
	{
		return FSlateColor(OstraColors::ButtonMuted);
	}
	return FSlateColor(Flow->CountTickedCuts() > 0 ? OstraColors::VideoAccent : OstraColors::IdleRenderButton);
}

// clang-format off
void SOstraVideoFooter::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::VideoFooterLine)
		.Padding(FMargin(0, 1, 0, 0))
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::HeaderBackground)
			.Padding(FMargin(20, 18, 20, 18))
			[
				OstraStyle::MakeFlowRow(
					SNew(STextBlock)
					.Text_Lambda([this] { return GetFooterText(); })
					.Font(OstraStyle::GetFont(EOstraFont::Detail))
					.ColorAndOpacity(OstraColors::VideoSecondaryText),
					OstraStyle::MakeFooterButton(
						TAttribute<FText>::CreateLambda([this] { return GetRenderButtonText(); }),
						TAttribute<FSlateColor>::CreateLambda([this] { return GetRenderButtonColor(); }),
						TAttribute<bool>::CreateLambda([this] { return Flow->IsRendering() || Flow->CountTickedCuts() > 0; }),
						FOnClicked::CreateLambda([this]
						{
							if (Flow->IsRendering())
							{
								Flow->Stop();
							}
							else
							{
								Flow->StartRun();
							}
							return FReply::Handled();
						}),
						36.f))
			]
		]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
