#include "Video/Widgets/SOstraVideoSettingsGrid.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/STextComboBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

namespace
{
	void FillOptions(TArray<TSharedPtr<FString>>& Options, std::initializer_list<const TCHAR*> Entries)
	{
		Options.Reset();
		for (const TCHAR* Entry : Entries)
		{
			Options.Add(MakeShared<FString>(Entry));
		}
	}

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

	TSharedRef<SWidget> MakeSettingCell(const FText& Label, TSharedRef<SWidget> Control)
	{
		// clang-format off
		return SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 7)
			[
				SNew(STextBlock).Text(Label).Font(OstraStyle::GetFont(EOstraFont::Subtitle)).ColorAndOpacity(OstraColors::VideoSecondaryText)
			]
			+ SVerticalBox::Slot().AutoHeight()
			[
				Control
			];
		// clang-format on
	}
} // namespace

TSharedRef<STextComboBox> SOstraVideoSettingsGrid::MakeCombo(const TArray<TSharedPtr<FString>>& Options,
                                                             TSharedPtr<FString> Initial, FOnOption Handler)
{
	return SNew(STextComboBox)
	    .OptionsSource(&Options)
	    .InitiallySelectedItem(Initial)
	    .IsEnabled(Editable)
	    .OnSelectionChanged(this, Handler);
}

// clang-format off
void SOstraVideoSettingsGrid::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	Editable = TAttribute<bool>::CreateLambda([this] { return !Flow->IsRendering(); });
	FillOptions(ResolutionOptions, {TEXT("1280 x 720"), TEXT("1920 x 1080"), TEXT("2560 x 1440"), TEXT("3840 x 2160")});
	FillOptions(FrameRateOptions, {TEXT("24 fps"), TEXT("25 fps"), TEXT("30 fps"), TEXT("60 fps")});
	FillOptions(CodecOptions,
	            {TEXT("H.264 / MP4"), TEXT("H.265 / MP4 (unavailable)"), TEXT("ProRes / MOV"), TEXT("PNG sequence")});
	FillOptions(QualityOptions, {TEXT("10 Mbps"), TEXT("20 Mbps"), TEXT("35 Mbps"), TEXT("50 Mbps")});
	FillOptions(SplitModeOptions, {TEXT("One file per cut"), TEXT("Single file, all cuts (unavailable)")});

	const FOstraVideoSettings Settings = Flow->GetSelectedSequence() ? Flow->GetSelectedSettings() : FOstraVideoSettings();
	// Each control starts on the value the render will use, read from the sequence's own record.
	const TSharedPtr<FString> Resolution = FindOption(
		ResolutionOptions, FString::Printf(TEXT("%d x %d"), Settings.Resolution.X, Settings.Resolution.Y), 1);
	const TSharedPtr<FString> FrameRate = FindOption(FrameRateOptions, FString::Printf(TEXT("%d fps"), Settings.FrameRate), 2);
	const TSharedPtr<FString> Codec = FindOption(CodecOptions, CodecEntry(Settings.Codec), 0);
	const TSharedPtr<FString> Quality = FindOption(QualityOptions, FString::Printf(TEXT("%d Mbps"), Settings.QualityBitrateMbps), 1);
	const TSharedPtr<FString> Split = SplitModeOptions.IsValidIndex(0) ? SplitModeOptions[0] : nullptr;

	TSharedRef<STextComboBox> QualityCombo = MakeCombo(QualityOptions, Quality, &SOstraVideoSettingsGrid::OnQualityChanged);
	QualityCombo->SetVisibility(TAttribute<EVisibility>::CreateLambda([this]
	{
		const FOstraVideoSettings* Current = Flow->FindSelectedSettings();
		const EOstraVideoCodec Shown = Current ? Current->Codec : EOstraVideoCodec::H264_MP4;
		return Shown == EOstraVideoCodec::ProRes_MOV || Shown == EOstraVideoCodec::PNG_Sequence ? EVisibility::Collapsed
		                                                                                          : EVisibility::Visible;
	}));

	ChildSlot
	[
		SNew(SUniformGridPanel)
		.SlotPadding(FMargin(14))
		+ SUniformGridPanel::Slot(0, 0)
		[ MakeSettingCell(LOCTEXT("ResLabel", "RESOLUTION"), MakeCombo(ResolutionOptions, Resolution, &SOstraVideoSettingsGrid::OnResolutionChanged)) ]
		+ SUniformGridPanel::Slot(1, 0)
		[ MakeSettingCell(LOCTEXT("FpsLabel", "FRAME RATE"), MakeCombo(FrameRateOptions, FrameRate, &SOstraVideoSettingsGrid::OnFrameRateChanged)) ]
		+ SUniformGridPanel::Slot(2, 0)
		[ MakeSettingCell(LOCTEXT("CodecLabel", "CODEC"), MakeCombo(CodecOptions, Codec, &SOstraVideoSettingsGrid::OnCodecChanged)) ]
		+ SUniformGridPanel::Slot(0, 1)
		[ MakeSettingCell(LOCTEXT("QualityLabel", "QUALITY"), QualityCombo) ]
		+ SUniformGridPanel::Slot(1, 1)
		[
			MakeSettingCell(LOCTEXT("OutNameLabel", "OUTPUT NAME"),
				SNew(SEditableTextBox)
				.Text(FText::FromString(Settings.OutputNameTemplate))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.IsEnabled(Editable)
				.OnTextChanged(this, &SOstraVideoSettingsGrid::OnOutputNameChanged))
		]
		+ SUniformGridPanel::Slot(2, 1)
		[ MakeSettingCell(LOCTEXT("SplitLabel", "SPLIT"), MakeCombo(SplitModeOptions, Split, &SOstraVideoSettingsGrid::OnSplitModeChanged)) ]
	];
}
// clang-format on

void SOstraVideoSettingsGrid::OnResolutionChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (!Item.IsValid())
	{
		return;
	}
	FString Left, Right;
	Flow->GetSelectedSettings().Resolution = Item->Split(TEXT(" x "), &Left, &Right, ESearchCase::IgnoreCase)
	                                             ? FIntPoint(LeadingInteger(Left), LeadingInteger(Right))
	                                             : FIntPoint(1920, 1080);
}

void SOstraVideoSettingsGrid::OnFrameRateChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (Item.IsValid())
	{
		Flow->GetSelectedSettings().FrameRate = LeadingInteger(*Item);
	}
}

void SOstraVideoSettingsGrid::OnCodecChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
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
			Flow->GetSelectedSettings().Codec = Codec;
		}
	}
}

void SOstraVideoSettingsGrid::OnQualityChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	if (Item.IsValid())
	{
		Flow->GetSelectedSettings().QualityBitrateMbps = LeadingInteger(*Item);
	}
}

void SOstraVideoSettingsGrid::OnSplitModeChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo)
{
	// Every cut renders to a file of its own: the single-file entry is offered as unavailable and changes nothing.
	if (Item.IsValid() && Item->Equals(TEXT("One file per cut"), ESearchCase::IgnoreCase))
	{
		Flow->GetSelectedSettings().SplitMode = EOstraVideoSplitMode::OneFilePerCut;
	}
}

void SOstraVideoSettingsGrid::OnOutputNameChanged(const FText& Text)
{
	Flow->GetSelectedSettings().OutputNameTemplate = Text.ToString();
}

#undef LOCTEXT_NAMESPACE
