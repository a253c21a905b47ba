#include "Video/Widgets/SOstraVideoTab.h"

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Engine/Texture2D.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Projects/OstraAssetThumbnailCache.h"
#include "Slate/DeferredCleanupSlateBrush.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Widgets/SOstraAddSequenceDialog.h"
#include "Video/Widgets/SOstraVideoSequenceList.h"
#include "Video/Widgets/SOstraVideoSequencePane.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

SOstraVideoTab::~SOstraVideoTab() = default;

// clang-format off
void SOstraVideoTab::Construct(const FArguments& InArgs)
{
	Flow = MakeShared<FOstraVideoFlow>();
	Flow->OnCutThumbnail.AddSP(this, &SOstraVideoTab::ShowThumbnail);
	Flow->OnRunStarted.AddSPLambda(this, [this] { CutThumbnailBrushes.Empty(); });
	ThumbnailCache = MakeShared<FOstraAssetThumbnailCache>(FOstraEngineUtils::GetOstraSubsystem());

	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const TAttribute<FText> Status = TAttribute<FText>::CreateLambda([this]
	{
		const FOstraSequenceInfo* Sequence = Flow->GetSelectedSequence();
		if (!Sequence)
		{
			return FText::GetEmpty();
		}
		const int32 Version = Flow->GetMaxVideoVersion(*Sequence);
		return Version > 0 ? FText::Format(LOCTEXT("ContextVersionFmt", "V{0}"), FText::AsNumber(Version))
		                   : FText::GetEmpty();
	});

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::VideoFrame)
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
							SAssignNew(SequenceList, SOstraVideoSequenceList)
							.Flow(Flow)
							.Width(this, &SOstraVideoTab::GetLeftPaneWidth)
							.RowPadding(this, &SOstraVideoTab::GetSequenceRowPadding)
							.OnRescan(this, &SOstraVideoTab::OnRescanClicked)
							.OnAddSequence(this, &SOstraVideoTab::OnAddSequenceClicked)
							.OnSequenceClicked(this, &SOstraVideoTab::OnSequenceRowClicked)
						]
						+ SHorizontalBox::Slot().FillWidth(1.f)
						[
							SAssignNew(RightPaneContainer, SBox)
							[
								SNew(SOstraVideoSequencePane)
								.Flow(Flow)
								.PreviewImage(this, &SOstraVideoTab::GetPreviewThumbnailBrush)
							]
						]
					]
				]
			]
		]
	];

	RefreshSequenceList();
	Flow->CheckForResumableUpload();
	EnsureThumbnailsFetchedForSelectedSequence();
}
// clang-format on

void SOstraVideoTab::RefreshSequenceList()
{
	Flow->Rescan();
	SequenceList->Refresh();
}

void SOstraVideoTab::RefreshRightPane()
{
	if (RightPaneContainer.IsValid())
	{
		RightPaneContainer->SetContent(
		    SNew(SOstraVideoSequencePane).Flow(Flow).PreviewImage(this, &SOstraVideoTab::GetPreviewThumbnailBrush));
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
		    if (Tab.IsValid() && Tab->Flow->CreateSequence(SequenceName, CameraName))
		    {
			    Tab->SequenceList->Refresh();
			    Tab->RefreshRightPane();
		    }
	    });
	return FReply::Handled();
}

FReply SOstraVideoTab::OnSequenceRowClicked(int32 Index)
{
	Flow->Select(Index);
	RefreshRightPane();
	return FReply::Handled();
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

void SOstraVideoTab::ShowThumbnail(int32 CutIndex, const FString& PngPath)
{
	TArray<uint8> Png;
	if (!FFileHelper::LoadFileToArray(Png, *PngPath))
	{
		return;
	}
	if (UTexture2D* Texture = FImageUtils::ImportBufferAsTexture2D(Png))
	{
		CutThumbnailBrushes.Add(CutIndex,
		                        FDeferredCleanupSlateBrush::CreateBrush(
		                            Texture, FVector2D(280, 158), FLinearColor::White, ESlateBrushTileType::NoTile,
		                            ESlateBrushImageType::FullColor, ESlateBrushDrawType::Image, FMargin(0)));
	}
}

const FSlateBrush* SOstraVideoTab::GetPreviewThumbnailBrush() const
{
	const FOstraSequenceInfo* Sequence = Flow->GetSelectedSequence();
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
		    Flow->FindExistingVideoAssetId(FOstraVideoFlow::MakeCutAssetName(*Sequence, Cut->CameraActorName));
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

void SOstraVideoTab::EnsureThumbnailsFetchedForSelectedSequence()
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	const FOstraSequenceInfo* Sequence = Flow->GetSelectedSequence();
	if (!ThumbnailCache.IsValid() || !Sequence || !Subsystem)
	{
		return;
	}
	TArray<FOstraAsset> CutAssets;
	for (const FOstraCutInfo& Cut : Sequence->Cuts)
	{
		const FString AssetId =
		    Flow->FindExistingVideoAssetId(FOstraVideoFlow::MakeCutAssetName(*Sequence, Cut.CameraActorName));
		if (AssetId.IsEmpty())
		{
			continue;
		}
		if (const FOstraAsset* Asset =
		        Subsystem->Assets.FindByPredicate([&AssetId](const FOstraAsset& Candidate)
		                                          { return Candidate.Id.Equals(AssetId, ESearchCase::IgnoreCase); }))
		{
			CutAssets.Add(*Asset);
		}
	}
	if (!CutAssets.IsEmpty())
	{
		ThumbnailCache->EnsureFetched(CutAssets);
	}
}

#undef LOCTEXT_NAMESPACE
