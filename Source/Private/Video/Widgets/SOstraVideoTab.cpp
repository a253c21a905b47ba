#include "Video/Widgets/SOstraVideoTab.h"

#include "Core/OstraColors.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "LevelSequence.h"
#include "Projects/OstraAssetThumbnailCache.h"
#include "Styling/AppStyle.h"
#include "Video/Discovery/OstraSequenceCreation.h"
#include "Video/Discovery/OstraSequenceDiscovery.h"
#include "Video/Widgets/SOstraAddSequenceDialog.h"
#include "Video/Widgets/SOstraVideoTabWidgets.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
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
} // namespace

SOstraVideoTab::~SOstraVideoTab() = default;

// clang-format off
void SOstraVideoTab::Construct(const FArguments& InArgs)
{
	ThumbnailCache = MakeShared<FOstraAssetThumbnailCache>(FOstraEngineUtils::GetOstraSubsystem());
	FillOptions(ResolutionOptions, {TEXT("1280 x 720"), TEXT("1920 x 1080"), TEXT("2560 x 1440"), TEXT("3840 x 2160")});
	FillOptions(FrameRateOptions, {TEXT("24 fps"), TEXT("25 fps"), TEXT("30 fps"), TEXT("60 fps")});
	FillOptions(CodecOptions,
	            {TEXT("H.264 / MP4"), TEXT("H.265 / MP4 (unavailable)"), TEXT("ProRes / MOV"), TEXT("PNG sequence")});
	FillOptions(QualityOptions, {TEXT("10 Mbps"), TEXT("20 Mbps"), TEXT("35 Mbps"), TEXT("50 Mbps")});
	FillOptions(SplitModeOptions, {TEXT("One file per cut"), TEXT("Single file, all cuts (unavailable)")});

	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	const TAttribute<FText> Status = TAttribute<FText>::CreateLambda([this]
	{
		if (!Sequences.IsValidIndex(SelectedSequenceIndex))
		{
			return FText::GetEmpty();
		}
		const int32 Version = GetMaxVideoVersionForSequence(Sequences[SelectedSequenceIndex]);
		return Version > 0 ? FText::Format(LOCTEXT("ContextVersionFmt", "V{0}"), FText::AsNumber(Version))
		                   : FText::GetEmpty();
	});

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Hex(0x333333))
		.Padding(1)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::Background)
			.Padding(0)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()
				[
					OstraStyle::MakeContextHeader(LOCTEXT("ContextVideo", "Video"),
					                              LOCTEXT("ContextSubtitle", "Sequence Rendering"), Status)
				]
				+ SVerticalBox::Slot().FillHeight(1.f)
				[
					SNew(SScrollBox)
					+ SScrollBox::Slot()
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot().AutoWidth()
						[
							BuildLeftPane()
						]
						+ SHorizontalBox::Slot().FillWidth(1.f)
						[
							SAssignNew(RightPaneContainer, SBox)
							[
								BuildRightPane()
							]
						]
					]
				]
			]
		]
	];

	RefreshSequenceList();
	CheckForResumableUpload();
	EnsureThumbnailsFetchedForSelectedSequence();
}

TSharedRef<SWidget> SOstraVideoTab::BuildLeftPane()
{
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	TSharedRef<SWidget> Header =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 14, 0)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
			[
				SNew(SBox).WidthOverride(7).HeightOverride(7)
				[
					SNew(SBorder)
					.BorderImage(OstraVideoTabWidgets::GetRoundedBrush(3.5f))
					.BorderBackgroundColor(OstraColors::Hex(0x4CAF72))
				]
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("Watching", "Watching"))
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(OstraColors::Hex(0x9A9A9A))
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.OnClicked(this, &SOstraVideoTab::OnRescanClicked)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("Rescan", "Rescan"))
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(OstraColors::Hex(0xEF5223))
			]
		];

	return SNew(SBox)
		.WidthOverride_Lambda([this] { return FOptionalSize(GetLeftPaneWidth()); })
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::Hex(0x333333))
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
						OstraVideoTabWidgets::MakeSectionBar(LOCTEXT("SequencesHeader", "SEQUENCES"), Header)
					]
					+ SVerticalBox::Slot().AutoHeight()
					[
						SNew(SButton)
						.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
						.Visibility_Lambda([this]
						{ return bHasResumableUpload ? EVisibility::Visible : EVisibility::Collapsed; })
						.OnClicked(this, &SOstraVideoTab::OnResumeUploadClicked)
						[
							SNew(STextBlock)
							.Text(LOCTEXT("ResumeUpload", "Resume upload"))
							.Font(OstraStyle::GetFont(EOstraFont::Field))
							.ColorAndOpacity(OstraColors::Hex(0xEF5223))
						]
					]
					+ SVerticalBox::Slot().FillHeight(1.f)
					[
						SNew(SScrollBox)
						+ SScrollBox::Slot().Padding(14)
						[
							SAssignNew(SequenceListBox, SVerticalBox)
						]
					]
				]
			]
		];
}
// clang-format on

void SOstraVideoTab::RefreshSequenceList()
{
	// Ticks survive a rescan by (sequence, camera); both compare ignoring case.
	TMap<FString, bool> Ticks;
	for (const FOstraSequenceInfo& Sequence : Sequences)
	{
		for (const FOstraCutInfo& Cut : Sequence.Cuts)
		{
			Ticks.Add(Sequence.AssetPath + TEXT("\n") + Cut.CameraActorName, Cut.bSelected);
		}
	}
	Sequences = FOstraSequenceDiscovery::DiscoverSequencesInLevel(FOstraEngineUtils::GetEditorWorld());
	for (FOstraSequenceInfo& Sequence : Sequences)
	{
		for (FOstraCutInfo& Cut : Sequence.Cuts)
		{
			if (const bool* Ticked = Ticks.Find(Sequence.AssetPath + TEXT("\n") + Cut.CameraActorName))
			{
				Cut.bSelected = *Ticked;
			}
		}
	}

	SelectedSequenceIndex = -1;
	if (!SelectedSequencePath.IsEmpty())
	{
		SelectedSequenceIndex = Sequences.IndexOfByPredicate(
		    [this](const FOstraSequenceInfo& Sequence)
		    { return Sequence.AssetPath.Equals(SelectedSequencePath, ESearchCase::IgnoreCase); });
		if (SelectedSequenceIndex == INDEX_NONE)
		{
			SelectedSequencePath.Empty();
		}
	}

	if (!SequenceListBox.IsValid())
	{
		return;
	}
	SequenceListBox->ClearChildren();
	for (int32 Index = 0; Index < Sequences.Num(); ++Index)
	{
		SequenceListBox->AddSlot().AutoHeight().Padding(0, 0, 0, 8)[BuildSequenceRow(Index)];
	}
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	// clang-format off
	SequenceListBox->AddSlot().AutoHeight().Padding(0, 0, 0, 8)
	[
		SNew(SButton)
		.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		.ContentPadding(FMargin(0))
		.OnClicked(this, &SOstraVideoTab::OnAddSequenceClicked)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::Hex(0x4A4A4A))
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
					.ColorAndOpacity(OstraColors::Hex(0x9A9A9A))
				]
			]
		]
	];
	// clang-format on
}

void SOstraVideoTab::RefreshRightPane()
{
	if (RightPaneContainer.IsValid())
	{
		RightPaneContainer->SetContent(BuildRightPane());
	}
	EnsureThumbnailsFetchedForSelectedSequence();
}

FReply SOstraVideoTab::OnRescanClicked()
{
	RefreshSequenceList();
	RefreshRightPane();
	return FReply::Handled();
}

FReply SOstraVideoTab::OnAddSequenceClicked()
{
	const TWeakPtr<SOstraVideoTab> WeakTab = StaticCastSharedRef<SOstraVideoTab>(AsShared());
	SOstraAddSequenceDialog::Open(
	    [WeakTab](FString SequenceName, FString CameraName)
	    {
		    const TSharedPtr<SOstraVideoTab> Tab = WeakTab.Pin();
		    if (!Tab.IsValid())
		    {
			    return;
		    }
		    ULevelSequence* Sequence = FOstraSequenceCreation::CreateNewSequence(FOstraEngineUtils::GetEditorWorld(),
		                                                                         SequenceName, CameraName);
		    if (!Sequence)
		    {
			    return;
		    }
		    Tab->SelectedSequencePath = Sequence->GetPathName();
		    Tab->RefreshSequenceList();
		    Tab->RefreshRightPane();
	    });
	return FReply::Handled();
}

FReply SOstraVideoTab::OnSequenceRowClicked(int32 Index)
{
	SelectedSequenceIndex = Index;
	SelectedSequencePath = Sequences.IsValidIndex(Index) ? Sequences[Index].AssetPath : FString();
	RefreshRightPane();
	return FReply::Handled();
}

void SOstraVideoTab::OnSequenceCheckChanged(ECheckBoxState NewState, int32 SequenceIndex)
{
	if (!Sequences.IsValidIndex(SequenceIndex))
	{
		return;
	}
	for (FOstraCutInfo& Cut : Sequences[SequenceIndex].Cuts)
	{
		Cut.bSelected = NewState == ECheckBoxState::Checked;
	}
}

void SOstraVideoTab::OnCutCheckChanged(ECheckBoxState NewState, int32 SequenceIndex, int32 CutIndex)
{
	if (Sequences.IsValidIndex(SequenceIndex) && Sequences[SequenceIndex].Cuts.IsValidIndex(CutIndex))
	{
		Sequences[SequenceIndex].Cuts[CutIndex].bSelected = NewState == ECheckBoxState::Checked;
	}
}

ECheckBoxState SOstraVideoTab::GetSequenceCheckState(int32 SequenceIndex) const
{
	if (!Sequences.IsValidIndex(SequenceIndex))
	{
		return ECheckBoxState::Unchecked;
	}
	int32 Ticked = 0;
	for (const FOstraCutInfo& Cut : Sequences[SequenceIndex].Cuts)
	{
		Ticked += Cut.bSelected ? 1 : 0;
	}
	if (Ticked == 0)
	{
		return ECheckBoxState::Unchecked;
	}
	return Ticked == Sequences[SequenceIndex].Cuts.Num() ? ECheckBoxState::Checked : ECheckBoxState::Undetermined;
}

bool SOstraVideoTab::IsCutTicked(int32 SequenceIndex, int32 CutIndex) const
{
	return Sequences.IsValidIndex(SequenceIndex) && Sequences[SequenceIndex].Cuts.IsValidIndex(CutIndex) &&
	       Sequences[SequenceIndex].Cuts[CutIndex].bSelected;
}

float SOstraVideoTab::GetLeftPaneWidth() const
{
	const float Width = GetTickSpaceGeometry().GetLocalSize().X;
	if (Width <= 0.f)
	{
		return 420.f;
	}
	return FMath::Max(FMath::Min(Width * 0.36f, 420.f), 260.f);
}

FMargin SOstraVideoTab::GetSequenceRowPadding() const
{
	const float Width = GetTickSpaceGeometry().GetLocalSize().X;
	if (Width > 0.f && GetLeftPaneWidth() < 340.f)
	{
		return FMargin(10, 8, 10, 8);
	}
	return FMargin(13, 14, 13, 14);
}

#undef LOCTEXT_NAMESPACE
