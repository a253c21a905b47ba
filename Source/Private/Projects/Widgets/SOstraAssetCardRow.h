// The paged strip of asset cards in the Project tab.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Core/OstraTypes.h"
#include "Widgets/SCompoundWidget.h"

class FOstraAssetThumbnailCache;
class SHorizontalBox;

/**
 * The active project's environment assets as cards with thumbnails, as many per page as the width
 * allows, with a pager below when they do not all fit. A click makes the card's asset the active
 * asset. The row follows the subsystem's asset event by itself.
 */
class SOstraAssetCardRow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraAssetCardRow) {}
	SLATE_END_ARGS()

	virtual ~SOstraAssetCardRow() override;

	/** Builds the row and the pager, creates the thumbnail cache and follows the asset event. */
	void Construct(const FArguments& InArgs);

	/** The number of environment assets shown. */
	int32 GetAssetCount() const { return Assets.Num(); }

	/** Fits the cards per page to the row's width. */
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

private:
	/** Width per card when counting how many fit. */
	static const float MinCardWidthPx;
	/** Thumbnail height as a fraction of the width per card. */
	static const float ThumbnailAspectHeightFactor;

	TArray<FOstraAsset> GetEnvironmentAssets() const;
	void RefreshAssets();
	void RefreshCardRow();
	TSharedRef<SWidget> GenerateAssetCard(const FOstraAsset& Asset);
	void HandleCardClicked(FOstraAsset Asset);
	TSharedRef<SWidget> MakePagerBar();
	EVisibility GetPagerVisibility() const;
	FText GetPagerReadoutText() const;
	bool IsPrevEnabled() const;
	bool IsNextEnabled() const;
	FReply OnPrevClicked();
	FReply OnNextClicked();
	/** Sets the cards per page for a row width and the thumbnail height that goes with it. */
	void ApplyCardsPerPage(int32 NewCount, float Width);
	/** Whether the card of this asset id is the subsystem's active asset. */
	bool IsActiveAsset(const FString& AssetId) const;

	TArray<FOstraAsset> Assets;
	TSharedPtr<FOstraAssetThumbnailCache> ThumbnailCache;
	TSharedPtr<SHorizontalBox> CardRowBox;
	int32 PageIndex = 0;
	/** Never below 1. */
	int32 CardsPerPage = 1;
	float LastMeasuredWidth = -1.f;
	float ThumbnailHeight = 120.f;
};
