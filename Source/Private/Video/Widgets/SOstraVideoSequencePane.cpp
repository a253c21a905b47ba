#include "Video/Widgets/SOstraVideoSequencePane.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Widgets/SOstraVideoFooter.h"
#include "Video/Widgets/SOstraVideoSettingsGrid.h"
#include "Video/Widgets/SOstraVideoTabWidgets.h"
#include "Video/Widgets/SOstraVideoUploadCard.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

namespace
{
	TSharedRef<SWidget> MakeFactRow(const FText& Label, const FText& Value)
	{
		// clang-format off
		return SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth()
			[
				SNew(STextBlock).Text(Label).Font(OstraStyle::GetFont(EOstraFont::Field)).ColorAndOpacity(OstraColors::VideoSecondaryText)
			]
			+ SHorizontalBox::Slot().FillWidth(1.f)
			[
				SNew(STextBlock)
				.Text(Value)
				.Justification(ETextJustify::Right)
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(OstraColors::VideoText)
			];
		// clang-format on
	}
} // namespace

// clang-format off
void SOstraVideoSequencePane::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	PreviewImage = InArgs._PreviewImage;
	const FOstraSequenceInfo* Sequence = Flow->GetSelectedSequence();
	// A selected sequence gets its own settings record now: the footer then promises what the render does.
	const FOstraVideoSettings Settings = Sequence ? Flow->GetSelectedSettings() : FOstraVideoSettings();

	TSharedPtr<SWidget> CountWidget;
	if (Sequence)
	{
		CountWidget = SNew(STextBlock)
			.Text(FText::FromString(FString::Printf(TEXT("%d of %d cuts selected"),
			                                        Flow->CountTickedCuts(Flow->GetSelectedIndex()), Sequence->Cuts.Num())))
			.Font(OstraStyle::GetFont(EOstraFont::Field))
			.ColorAndOpacity(OstraColors::VideoQuietText);
	}

	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()
		[
			OstraVideoTabWidgets::MakeSectionBar(
				Sequence ? FText::FromString(Sequence->DisplayName.ToUpper()) : LOCTEXT("NoSelection", "NO SEQUENCE SELECTED"),
				CountWidget)
		]
		+ SVerticalBox::Slot().FillHeight(1.f).Padding(20)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 20)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth()[BuildPreview()]
				+ SHorizontalBox::Slot().FillWidth(1.f).Padding(18, 0, 0, 0)[BuildFacts(Sequence, Settings)]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 20)[SNew(SOstraVideoSettingsGrid).Flow(Flow)]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 20)[SNew(SOstraVideoUploadCard).Flow(Flow)]
		]
		+ SVerticalBox::Slot().AutoHeight()[SNew(SOstraVideoFooter).Flow(Flow)]
	];
}

TSharedRef<SWidget> SOstraVideoSequencePane::BuildPreview()
{
	return SNew(SBox)
		.WidthOverride(280)
		.HeightOverride(158)
		[
			SNew(SBorder)
			.BorderImage(OstraStyle::GetWhiteBrush())
			.BorderBackgroundColor(OstraColors::VideoPreviewFill)
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			[
				SNew(SOverlay)
				+ SOverlay::Slot()
				[
					SNew(SImage)
					.Image(PreviewImage)
					.Visibility_Lambda([this] { return PreviewImage.Get() ? EVisibility::Visible : EVisibility::Collapsed; })
				]
				+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("PreviewPlaceholder", "PREVIEW \u00B7 CUT 1"))
					.Font(OstraStyle::GetFont(EOstraFont::Body))
					.ColorAndOpacity(OstraColors::VideoPreviewPlaceholder)
					.Visibility_Lambda([this] { return PreviewImage.Get() ? EVisibility::Collapsed : EVisibility::Visible; })
				]
			]
		];
}

TSharedRef<SWidget> SOstraVideoSequencePane::BuildFacts(const FOstraSequenceInfo* Sequence,
                                                        const FOstraVideoSettings& Settings)
{
	FString CutNames;
	if (Sequence)
	{
		TArray<FString> Names;
		for (const FOstraCutInfo& Cut : Sequence->Cuts)
		{
			Names.Add(Cut.CameraActorName);
		}
		CutNames = FString::Join(Names, TEXT(" \u00B7 "));
	}
	const int32 Frames = Sequence ? Sequence->TotalFrames : 0;
	const int32 RenderSeconds = int32(float(Frames) * float(Settings.Resolution.X * Settings.Resolution.Y) * 7.233797e-8f);
	const float Duration = Sequence && Sequence->Fps > 0.f ? float(Frames) / Sequence->Fps : 0.f;
	const int32 Megabytes = int32(float(Settings.QualityBitrateMbps) * 0.125f * Duration);

	return SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
		[ MakeFactRow(LOCTEXT("FactCuts", "Cuts"), FText::FromString(CutNames)) ]
		+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
		[ MakeFactRow(LOCTEXT("FactFrameRange", "Frame range"),
		              Sequence ? FText::FromString(FString::Printf(TEXT("0 \u2013 %d"), Frames)) : FText::GetEmpty()) ]
		+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
		[ MakeFactRow(LOCTEXT("FactFps", "Sequence fps"), Sequence ? FText::AsNumber(int32(Sequence->Fps)) : FText::GetEmpty()) ]
		+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 8)
		[ MakeFactRow(LOCTEXT("FactRender", "Estimated render"),
		              FText::FromString(FString::Printf(TEXT("%02d:%02d"), RenderSeconds / 60, RenderSeconds % 60))) ]
		+ SVerticalBox::Slot().AutoHeight()
		[ MakeFactRow(LOCTEXT("FactSize", "Estimated size"), FText::FromString(FString::Printf(TEXT("~%d MB"), Megabytes))) ];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
