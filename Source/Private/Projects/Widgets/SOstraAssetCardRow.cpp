#include "Projects/Widgets/SOstraAssetCardRow.h"

#include "Projects/OstraAssetThumbnailCache.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Widgets/SBoxPanel.h"

#define LOCTEXT_NAMESPACE "SOstraAssetCardRow"

const float SOstraAssetCardRow::MinCardWidthPx = 240.f;
const float SOstraAssetCardRow::ThumbnailAspectHeightFactor = 0.4f;

namespace
{
	// A width must pass the next multiple of the card width by this much before the count changes,
	// so a width hovering around a multiple does not flip the layout back and forth.
	constexpr float CardCountHysteresis = 24.f;
	constexpr float CardGap = 8.f;

	int32 DesiredCardsPerPage(float Width, int32 NumAssets, float CardWidth)
	{
		return FMath::Clamp(FMath::FloorToInt32(Width / CardWidth), 1, FMath::Max(NumAssets, 1));
	}
} // namespace

SOstraAssetCardRow::~SOstraAssetCardRow()
{
	// The asset-event binding is weak and is left in the event.
	CardRowBox.Reset();
	ThumbnailCache.Reset();
	Assets.Empty();
}

// clang-format off
void SOstraAssetCardRow::Construct(const FArguments& InArgs)
{
	ThumbnailCache = MakeShared<FOstraAssetThumbnailCache>(FOstraEngineUtils::GetOstraSubsystem());

	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SAssignNew(CardRowBox, SHorizontalBox)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 12, 0, 0)
		[
			MakePagerBar()
		]
	];

	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		Subsystem->OnAssetsChanged.AddSP(this, &SOstraAssetCardRow::RefreshAssets);
		if (Subsystem->IsAuthenticated() && !Subsystem->Assets.IsEmpty())
		{
			RefreshAssets();
		}
	}
}
// clang-format on

TArray<FOstraAsset> SOstraAssetCardRow::GetEnvironmentAssets() const
{
	TArray<FOstraAsset> Result;
	if (const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		for (const FOstraAsset& Asset : Subsystem->Assets)
		{
			if (Asset.AssetType.Equals(TEXT("environment"), ESearchCase::IgnoreCase))
			{
				Result.Add(Asset);
			}
		}
	}
	return Result;
}

void SOstraAssetCardRow::RefreshAssets()
{
	Assets = GetEnvironmentAssets();
	if (ThumbnailCache.IsValid())
	{
		ThumbnailCache->Reset();
		ThumbnailCache->EnsureFetched(Assets);
	}
	PageIndex = 0;
	// The row is usually measured before the first assets arrive, when one card fills it; the count
	// is fitted to the new list at once instead of waiting for the width to change.
	if (LastMeasuredWidth > 0.f)
	{
		ApplyCardsPerPage(DesiredCardsPerPage(LastMeasuredWidth, Assets.Num(), MinCardWidthPx), LastMeasuredWidth);
	}
	RefreshCardRow();
}

void SOstraAssetCardRow::RefreshCardRow()
{
	if (!CardRowBox.IsValid())
	{
		return;
	}
	CardRowBox->ClearChildren();
	const int32 Start = CardsPerPage * PageIndex;
	const int32 End = FMath::Min(Start + CardsPerPage, Assets.Num());
	for (int32 Index = Start; Index < End; ++Index)
	{
		CardRowBox->AddSlot().FillWidth(1.f).Padding(
		    Index == Start ? FMargin(0) : FMargin(CardGap, 0, 0, 0))[GenerateAssetCard(Assets[Index])];
	}
}

void SOstraAssetCardRow::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);

	const float Width = AllottedGeometry.GetLocalSize().X;
	if (FMath::Abs(Width - LastMeasuredWidth) <= 1.f)
	{
		return;
	}
	LastMeasuredWidth = Width;

	const int32 Current = CardsPerPage;
	const int32 Desired = DesiredCardsPerPage(Width, Assets.Num(), MinCardWidthPx);
	int32 NewCount = Current;
	if (Desired > Current && Width >= (Current + 1) * MinCardWidthPx + CardCountHysteresis)
	{
		NewCount = Desired;
	}
	else if (Desired < Current && Width <= Current * MinCardWidthPx - CardCountHysteresis)
	{
		NewCount = Desired;
	}
	ApplyCardsPerPage(NewCount, Width);
	if (NewCount != Current)
	{
		RefreshCardRow();
	}
}

void SOstraAssetCardRow::ApplyCardsPerPage(int32 NewCount, float Width)
{
	// The gaps between cards are not subtracted: the thumbnails are a little taller than 0.4 of
	// their own width.
	ThumbnailHeight = FMath::Max(1.f, ThumbnailAspectHeightFactor * Width / NewCount);
	if (NewCount == CardsPerPage)
	{
		return;
	}
	CardsPerPage = NewCount;
	const int32 LastPage = Assets.Num() > 0 ? (Assets.Num() - 1) / CardsPerPage : 0;
	PageIndex = FMath::Max(0, FMath::Min(PageIndex, LastPage));
}

void SOstraAssetCardRow::HandleCardClicked(FOstraAsset Asset)
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return;
	}
	// The asset event this raises rebuilds the row: first page, thumbnails downloaded again.
	Subsystem->SetActiveAsset(Asset);
	Subsystem->BroadcastStatus(
	    FText::Format(LOCTEXT("AssetChanged", "Asset Changed - {0}."), FText::FromString(Asset.Name)).ToString());
}

bool SOstraAssetCardRow::IsActiveAsset(const FString& AssetId) const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	return Subsystem && Subsystem->ActiveAsset.Id.Equals(AssetId, ESearchCase::IgnoreCase);
}

EVisibility SOstraAssetCardRow::GetPagerVisibility() const
{
	return CardsPerPage < Assets.Num() ? EVisibility::Visible : EVisibility::Collapsed;
}

bool SOstraAssetCardRow::IsPrevEnabled() const
{
	return PageIndex > 0;
}

bool SOstraAssetCardRow::IsNextEnabled() const
{
	return (PageIndex + 1) * CardsPerPage < Assets.Num();
}

FReply SOstraAssetCardRow::OnPrevClicked()
{
	if (IsPrevEnabled())
	{
		--PageIndex;
		RefreshCardRow();
	}
	return FReply::Handled();
}

FReply SOstraAssetCardRow::OnNextClicked()
{
	if (IsNextEnabled())
	{
		++PageIndex;
		RefreshCardRow();
	}
	return FReply::Handled();
}

FText SOstraAssetCardRow::GetPagerReadoutText() const
{
	const int32 Num = Assets.Num();
	if (Num == 0)
	{
		return FText::GetEmpty();
	}
	const int32 First = PageIndex * CardsPerPage + 1;
	const int32 Last = FMath::Min((PageIndex + 1) * CardsPerPage, Num);
	return FText::Format(LOCTEXT("PagerReadoutFmt", "SHOWING {0}\u2013{1} OF {2}"), FText::AsNumber(First),
	                     FText::AsNumber(Last), FText::AsNumber(Num));
}

#undef LOCTEXT_NAMESPACE
