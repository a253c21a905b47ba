#include "Projects/OstraAssetThumbnailCache.h"

#include "Engine/Texture2D.h"
#include "ImageUtils.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraTypes.h"
#include "Slate/DeferredCleanupSlateBrush.h"

namespace
{
	// The brush's nominal size; the card that shows it decides the drawn size.
	const FVector2D ThumbnailBrushSize(320.0, 180.0);
} // namespace

FOstraAssetThumbnailCache::FOstraAssetThumbnailCache(UOstraEditorSubsystem* InSubsystem)
    : Subsystem(InSubsystem), State(MakeShared<FState, ESPMode::ThreadSafe>())
{
}

void FOstraAssetThumbnailCache::EnsureFetched(const TArray<FOstraAsset>& Assets)
{
	UOstraEditorSubsystem* Downloader = Subsystem.Get();
	if (!Downloader)
	{
		return;
	}
	for (const FOstraAsset& Asset : Assets)
	{
		if (State->Brushes.Contains(Asset.Id) || State->InFlight.Contains(Asset.Id))
		{
			continue;
		}
		State->InFlight.Add(Asset.Id);
		// The callback holds the state, not the cache: it may complete after the owner is gone, and
		// for an asset without a thumbnail it runs before FetchThumbnailAsync returns.
		Downloader->FetchThumbnailAsync(Asset,
		                                [SharedState = State, AssetId = Asset.Id](bool bSuccess, TArray<uint8> Bytes)
		                                { StoreThumbnail(*SharedState, AssetId, bSuccess, Bytes); });
	}
}

void FOstraAssetThumbnailCache::StoreThumbnail(FState& State, const FString& AssetId, bool bSuccess,
                                               const TArray<uint8>& Bytes)
{
	// A failed download leaves the id free, so the next EnsureFetched tries it again.
	State.InFlight.Remove(AssetId);
	if (!bSuccess || Bytes.IsEmpty())
	{
		return;
	}
	UTexture2D* Texture = FImageUtils::ImportBufferAsTexture2D(Bytes);
	if (!Texture)
	{
		return;
	}
	State.Brushes.Add(AssetId, FDeferredCleanupSlateBrush::CreateBrush(
	                               Texture, ThumbnailBrushSize, FLinearColor::White, ESlateBrushTileType::NoTile,
	                               ESlateBrushImageType::FullColor, ESlateBrushDrawType::Image, FMargin(0)));
}

TSharedPtr<FDeferredCleanupSlateBrush> FOstraAssetThumbnailCache::GetBrush(const FString& AssetId) const
{
	const TSharedPtr<FDeferredCleanupSlateBrush>* Found = State->Brushes.Find(AssetId);
	return Found ? *Found : TSharedPtr<FDeferredCleanupSlateBrush>();
}

void FOstraAssetThumbnailCache::Reset()
{
	// Downloads already started still complete and may store their brush again.
	State->Brushes.Empty();
	State->InFlight.Empty();
}
