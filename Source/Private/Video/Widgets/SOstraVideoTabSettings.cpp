// The Video tab's right pane: the selected sequence's facts, render settings, upload switch and footer.

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Projects/OstraAssetThumbnailCache.h"
#include "Slate/DeferredCleanupSlateBrush.h"
#include "Styling/AppStyle.h"
#include "Video/Widgets/SOstraVideoTab.h"
#include "Video/Widgets/SOstraVideoTabWidgets.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/STextComboBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

namespace
{
	/** The leading decimal integer of a text; 0 without leading digits. */
	int32 LeadingInteger(const FString& Text)
	{
		int64 Value = 0;
		for (int32 Index = 0; Index < Text.Len() && FChar::IsDigit(Text[Index]) && Value < 100000000; ++Index)
		{
			Value = Value * 10 + (Text[Index] - TEXT('0'));
		}
		return int32(Value);
	}

	/** The option whose text is Wanted, else the one at Fallback. */
	TSharedPtr<FString> FindOption(const TArray<TSharedPtr<FString>>& Options, const FString& Wanted, int32 Fallback)
	{
		for (const TSharedPtr<FString>& Option : Options)
		{
			if (Option->Equals(Wanted, ESearchCase::IgnoreCase))
			{
				return Option;
			}
		}
		return Options.IsValidIndex(Fallback) ? Options[Fallback] : nullptr;
	}

	const TCHAR* CodecEntry(EOstraVideoCodec Codec)
	{
		switch (Codec)
		{
		case EOstraVideoCodec::ProRes_MOV:
			return TEXT("ProRes / MOV");
		case EOstraVideoCodec::PNG_Sequence:
			return TEXT("PNG sequence");
		default:
			return TEXT("H.264 / MP4");
		}
	}

	TSharedRef<SWidget> MakeFactRow(const FText& Label, const FText& Value)
	{
		// clang-format off
		return SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth()
			[
				SNew(STextBlock).Text(Label).Font(OstraStyle::GetFont(EOstraFont::Field)).ColorAndOpacity(OstraColors::Hex(0x8A8A8A))
			]
			+ SHorizontalBox::Slot().FillWidth(1.f)
			[
				SNew(STextBlock)
				.Text(Value)
				.Justification(ETextJustify::Right)
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(OstraColors::Hex(0xE6E6E6))
			];
		// clang-format on
	}

	TSharedRef<SWidget> MakeSettingCell(const FText& Label, TSharedRef<SWidget> Control)
	{
		// clang-format off
		return SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 7)
			[
				SNew(STextBlock).Text(Label).Font(OstraStyle::GetFont(EOstraFont::Subtitle)).ColorAndOpacity(OstraColors::Hex(0x8A8A8A))
			]
			+ SVerticalBox::Slot().AutoHeight()
			[
				Control
			];
		// clang-format on
	}
} // namespace

const FOstraSequenceInfo* SOstraVideoTab::GetSelectedSequence() const
{
	return Sequences.IsValidIndex(SelectedSequenceIndex) ? &Sequences[SelectedSequenceIndex] : nullptr;
}

FOstraVideoSettings& SOstraVideoTab::GetSelectedSettings()
{
	return SettingsBySequence.FindOrAdd(SelectedSequencePath);
}

// clang-format off
TSharedRef<SWidget> SOstraVideoTab::BuildRightPane()
{
	const FOstraSequenceInfo* Sequence = GetSelectedSequence();
	const FOstraVideoSettings Settings = Sequence ? GetSelectedSettings() : FOstraVideoSettings();
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");

	TSharedPtr<SWidget> CountWidget;
	FString CutNames;
	if (Sequence)
	{
		int32 Ticked = 0;
		TArray<FString> Names;
		for (const FOstraCutInfo& Cut : Sequence->Cuts)
		{
			Ticked += Cut.bSelected ? 1 : 0;
			Names.Add(Cut.CameraActorName);
		}
		CutNames = FString::Join(Names, TEXT(" \u00B7 "));
		CountWidget = SNew(STextBlock)
			.Text(FText::FromString(FString::Printf(TEXT("%d of %d cuts selected"), Ticked, Sequence->Cuts.Num())))
			.Font(OstraStyle::GetFont(EOstraFont::Field))
			.ColorAndOpacity(OstraColors::Hex(0x9A9A9A));
	}
	const int32 Frames = Sequence ? Sequence->TotalFrames : 0;
	const int32 RenderSeconds = int32(float(Frames) * float(Settings.Resolution.X * Settings.Resolution.Y) * 7.233797e-8f);
	const float Duration = Sequence && Sequence->Fps > 0.f ? float(Frames) / Sequence->Fps : 0.f;
	const int32 Megabytes = int32(float(Settings.QualityBitrateMbps) * 0.125f * Duration);

	// Each control starts on the value the render will use, read from the sequence's own record.
	const TSharedPtr<FString> Resolution = FindOption(
		ResolutionOptions, FString::Printf(TEXT("%d x %d"), Settings.Resolution.X, Settings.Resolution.Y), 1);
	const TSharedPtr<FString> FrameRate = FindOption(FrameRateOptions, FString::Printf(TEXT("%d fps"), Settings.FrameRate), 2);
	const TSharedPtr<FString> Codec = FindOption(CodecOptions, CodecEntry(Settings.Codec), 0);
	const TSharedPtr<FString> Quality = FindOption(QualityOptions, FString::Printf(TEXT("%d Mbps"), Settings.QualityBitrateMbps), 1);
	const TSharedPtr<FString> Split = SplitModeOptions.IsValidIndex(0) ? SplitModeOptions[0] : nullptr;
	const TAttribute<bool> Editable = TAttribute<bool>::CreateLambda([this] { return !bIsRendering; });

	auto MakeCombo = [this, &Editable](const TArray<TSharedPtr<FString>>& Options, TSharedPtr<FString> Initial,
	                                   void (SOstraVideoTab::*Handler)(TSharedPtr<FString>, ESelectInfo::Type)) -> TSharedRef<STextComboBox>
	{
		return SNew(STextComboBox)
			.OptionsSource(&Options)
			.InitiallySelectedItem(Initial)
			.IsEnabled(Editable)
			.OnSelectionChanged(this, Handler);
	};
	TSharedRef<STextComboBox> QualityCombo = MakeCombo(QualityOptions, Quality, &SOstraVideoTab::OnQualityChanged);
	QualityCombo->SetVisibility(TAttribute<EVisibility>::CreateLambda([this]
	{
		const FOstraVideoSettings* Current = SettingsBySequence.Find(SelectedSequencePath);
		const EOstraVideoCodec Shown = Current ? Current->Codec : EOstraVideoCodec::H264_MP4;
		return Shown == EOstraVideoCodec::ProRes_MOV || Shown == EOstraVideoCodec::PNG_Sequence ? EVisibility::Collapsed
		                                                                                          : EVisibility::Visible;
	}));

	TSharedRef<SWidget> Facts = SNew(SVerticalBox)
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

	TSharedRef<SWidget> Preview = SNew(SBox)
		.WidthOverride(280)
		.HeightOverride(158)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::Hex(0x161616))
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			[
				SNew(SOverlay)
				+ SOverlay::Slot()
				[
					SNew(SImage)
					.Image_Lambda([this] { return GetPreviewThumbnailBrush(); })
					.Visibility_Lambda([this] { return GetPreviewThumbnailBrush() ? EVisibility::Visible : EVisibility::Collapsed; })
				]
				+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("PreviewPlaceholder", "PREVIEW \u00B7 CUT 1"))
					.Font(OstraStyle::GetFont(EOstraFont::Body))
					.ColorAndOpacity(OstraColors::Hex(0x5C5C5C))
					.Visibility_Lambda([this] { return GetPreviewThumbnailBrush() ? EVisibility::Collapsed : EVisibility::Visible; })
				]
			]
		];

	TSharedRef<SWidget> Grid = SNew(SUniformGridPanel)
		.SlotPadding(FMargin(14))
		+ SUniformGridPanel::Slot(0, 0)
		[ MakeSettingCell(LOCTEXT("ResLabel", "RESOLUTION"), MakeCombo(ResolutionOptions, Resolution, &SOstraVideoTab::OnResolutionChanged)) ]
		+ SUniformGridPanel::Slot(1, 0)
		[ MakeSettingCell(LOCTEXT("FpsLabel", "FRAME RATE"), MakeCombo(FrameRateOptions, FrameRate, &SOstraVideoTab::OnFrameRateChanged)) ]
		+ SUniformGridPanel::Slot(2, 0)
		[ MakeSettingCell(LOCTEXT("CodecLabel", "CODEC"), MakeCombo(CodecOptions, Codec, &SOstraVideoTab::OnCodecChanged)) ]
		+ SUniformGridPanel::Slot(0, 1)
		[ MakeSettingCell(LOCTEXT("QualityLabel", "QUALITY"), QualityCombo) ]
		+ SUniformGridPanel::Slot(1, 1)
		[
			MakeSettingCell(LOCTEXT("OutNameLabel", "OUTPUT NAME"),
				SNew(SEditableTextBox)
				.Text(FText::FromString(Settings.OutputNameTemplate))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.IsEnabled(Editable)
				.OnTextChanged(this, &SOstraVideoTab::OnOutputNameChanged))
		]
		+ SUniformGridPanel::Slot(2, 1)
		[ MakeSettingCell(LOCTEXT("SplitLabel", "SPLIT"), MakeCombo(SplitModeOptions, Split, &SOstraVideoTab::OnSplitModeChanged)) ];

	const auto UploadOn = [this]
	{
		const FOstraVideoSettings* Current = SettingsBySequence.Find(SelectedSequencePath);
		return Current ? Current->bUploadOnFinish : true;
	};
	TSharedRef<SWidget> Switch = SNew(SBox)
		.WidthOverride(34)
		.HeightOverride(18)
		[
			SNew(SButton)
			.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder"))
			.ContentPadding(FMargin(0))
			.IsEnabled(Editable)
			.OnClicked_Lambda([this, UploadOn]
			{
				OnUploadToggleChanged(UploadOn() ? ECheckBoxState::Unchecked : ECheckBoxState::Checked);
				return FReply::Handled();
			})
			[
				SNew(SBorder)
				.BorderImage(OstraVideoTabWidgets::GetRoundedBrush(9.f))
				.BorderBackgroundColor_Lambda([UploadOn] { return FSlateColor(UploadOn() ? OstraColors::Hex(0xEF5223) : OstraColors::Hex(0x3A3A3A)); })
				.Padding_Lambda([UploadOn] { return UploadOn() ? FMargin(18, 2, 2, 2) : FMargin(2, 2, 18, 2); })
				[
					SNew(SBox).WidthOverride(14).HeightOverride(14)
					[
						SNew(SBorder).BorderImage(OstraVideoTabWidgets::GetRoundedBrush(7.f)).BorderBackgroundColor(FLinearColor::White)
					]
				]
			]
		];
	TSharedRef<SWidget> UploadCard = OstraStyle::MakeCard(
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()
			[
				SNew(STextBlock)
				.Text(LOCTEXT("UploadLabel", "Upload to Ostra web app when render finishes"))
				.Font(OstraStyle::GetFont(EOstraFont::Subtitle))
				.ColorAndOpacity(OstraColors::Hex(0xE6E6E6))
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 0)
			[
				SNew(STextBlock)
				.Text_Lambda([this]
				{
					const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
					const FOstraSequenceInfo* Selected = GetSelectedSequence();
					const FOstraVideoSettings* Current = SettingsBySequence.Find(SelectedSequencePath);
					if (Selected && Current && Current->Codec == EOstraVideoCodec::PNG_Sequence)
					{
						return LOCTEXT("PngNotUploaded", "PNG sequences are not uploaded: a video version holds one clip file.");
					}
					return Subsystem && Selected ? FText::FromString(FString::Printf(TEXT("%s / %s \u00B7 Video"),
					                                   *Subsystem->ActiveProject.Name, *Selected->DisplayName))
					                             : FText::GetEmpty();
				})
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::Hex(0x8A8A8A))
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(16, 0, 0, 0)
		[
			Switch
		],
		FMargin(16, 18, 16, 18), OstraColors::CardBorder, OstraColors::CardFill);

	TSharedRef<SWidget> Footer = SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Hex(0x2C2C2C))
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
					.ColorAndOpacity(OstraColors::Hex(0x8A8A8A)),
					OstraStyle::MakeFooterButton(
						TAttribute<FText>::CreateLambda([this] { return GetRenderButtonText(); }),
						TAttribute<FSlateColor>::CreateLambda([this]
						{ return FSlateColor(bIsRendering ? OstraColors::ButtonMuted : IsAnyClipTicked() ? OstraColors::Hex(0xEF5223) : OstraColors::Hex(0x141414)); }),
						TAttribute<bool>::CreateLambda([this] { return bIsRendering || IsAnyClipTicked(); }),
						FOnClicked::CreateLambda([this] { return bIsRendering ? OnStopClicked() : OnRenderAndUploadClicked(); }),
						36.f))
			]
		];

	return SNew(SVerticalBox)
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
				+ SHorizontalBox::Slot().AutoWidth()[Preview]
				+ SHorizontalBox::Slot().FillWidth(1.f).Padding(18, 0, 0, 0)[Facts]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 20)[Grid]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 20)[UploadCard]
		]
		+ SVerticalBox::Slot().AutoHeight()[Footer];
}
// clang-format on

const FSlateBrush* SOstraVideoTab::GetPreviewThumbnailBrush() const
{
	const FOstraSequenceInfo* Sequence = GetSelectedSequence();
	if (!Sequence || Sequence->Cuts.IsEmpty())
	{
		return nullptr;
	}
	const FOstraCutInfo* Cut = Sequence->Cuts.FindByPredicate([](const FOstraCutInfo& C) { return C.bSelected; });
	Cut = Cut ? Cut : &Sequence->Cuts[0];
	if (const TSharedPtr<FDeferredCleanupSlateBrush>* Rendered = CutThumbnailBrushes.Find(Cut->Index))
	{
		if (Rendered->IsValid())
		{
			return (*Rendered)->GetSlateBrush();
		}
	}
	if (ThumbnailCache.IsValid())
	{
		const FString Id =
		    FindExistingVideoAssetId(FString::Printf(TEXT("%s-%s"), *Sequence->DisplayName, *Cut->CameraActorName));
		if (!Id.IsEmpty())
		{
			if (const TSharedPtr<FDeferredCleanupSlateBrush> Brush = ThumbnailCache->GetBrush(Id))
			{
				return Brush->GetSlateBrush();
			}
		}
	}
	return nullptr;
}

int32 SOstraVideoTab::GetMaxVideoVersionForSequence(const FOstraSequenceInfo& Sequence) const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return 0;
	}
	// Only the sequence's own per-cut assets: a name prefix would also count the cuts of a sequence
	// whose name merely begins the same way ("Lobby-B" for "Lobby").
	TSet<FString> CutAssetNames;
	for (const FOstraCutInfo& Cut : Sequence.Cuts)
	{
		CutAssetNames.Add(FString::Printf(TEXT("%s-%s"), *Sequence.DisplayName, *Cut.CameraActorName));
	}
	int32 Version = 0;
	for (const FOstraAsset& Asset : Subsystem->Assets)
	{
		if (Asset.AssetType.Equals(TEXT("video"), ESearchCase::IgnoreCase) && CutAssetNames.Contains(Asset.Name))
		{
			Version = FMath::Max(Version, Asset.LatestVersion);
		}
	}
	return Version;
}

FText SOstraVideoTab::GetFooterText() const
{
	const int32 Ticked = CountTickedCuts();
	const FOstraSequenceInfo* Sequence = GetSelectedSequence();
	if (!Sequence)
	{
		return FText::FromString(FString::Printf(TEXT("%d clip(s) selected"), Ticked));
	}
	const int32 Version = GetMaxVideoVersionForSequence(*Sequence);
	return FText::FromString(
	    FString::Printf(TEXT("VERSION %d \u2192 %d \u00B7 %d clip(s) selected"), Version, Version + 1, Ticked));
}

FText SOstraVideoTab::GetRenderButtonText() const
{
	if (bIsRendering)
	{
		return LOCTEXT("StopBtn", "Stop");
	}
	const int32 Ticked = CountTickedCuts();
	const FOstraVideoSettings* Settings = SettingsBySequence.Find(SelectedSequencePath);
	// A PNG sequence is never uploaded, so the button does not promise it.
	if (SelectedSequenceIndex != -1 && Settings && Settings->bUploadOnFinish &&
	    Settings->Codec != EOstraVideoCodec::PNG_Sequence)
	{
		return FText::FromString(FString::Printf(TEXT("Render & Upload (%d clips)"), Ticked));
	}
	return FText::FromString(FString::Printf(TEXT("Render (%d clips)"), Ticked));
}

void SOstraVideoTab::OnResolutionChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (!Item.IsValid())
	{
		return;
	}
	FString Left, Right;
	GetSelectedSettings().Resolution = Item->Split(TEXT(" x "), &Left, &Right, ESearchCase::IgnoreCase)
	                                       ? FIntPoint(LeadingInteger(Left), LeadingInteger(Right))
	                                       : FIntPoint(1920, 1080);
}

void SOstraVideoTab::OnFrameRateChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (Item.IsValid())
	{
		GetSelectedSettings().FrameRate = LeadingInteger(*Item);
	}
}

void SOstraVideoTab::OnCodecChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (!Item.IsValid())
	{
		return;
	}
	// The unavailable entry, and anything unknown, leaves the codec as it was.
	for (const EOstraVideoCodec Codec :
	     {EOstraVideoCodec::H264_MP4, EOstraVideoCodec::ProRes_MOV, EOstraVideoCodec::PNG_Sequence})
	{
		if (Item->Equals(CodecEntry(Codec), ESearchCase::IgnoreCase))
		{
			GetSelectedSettings().Codec = Codec;
		}
	}
}

void SOstraVideoTab::OnQualityChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (Item.IsValid())
	{
		GetSelectedSettings().QualityBitrateMbps = LeadingInteger(*Item);
	}
}

void SOstraVideoTab::OnSplitModeChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	// Every cut renders to a file of its own: the single-file entry is offered as unavailable and changes nothing.
	if (Item.IsValid() && Item->Equals(TEXT("One file per cut"), ESearchCase::IgnoreCase))
	{
		GetSelectedSettings().SplitMode = EOstraVideoSplitMode::OneFilePerCut;
	}
}

void SOstraVideoTab::OnOutputNameChanged(const FText& Text)
{
	GetSelectedSettings().OutputNameTemplate = Text.ToString();
}

void SOstraVideoTab::OnUploadToggleChanged(ECheckBoxState NewState)
{
	GetSelectedSettings().bUploadOnFinish = NewState == ECheckBoxState::Checked;
}

#undef LOCTEXT_NAMESPACE
