// Asset thumbnails downloaded once per asset id and handed out as image brushes.

#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FDeferredCleanupSlateBrush;
class UOstraEditorSubsystem;
struct FOstraAsset;

/**
 * Downloads the thumbnails of service assets through the editor subsystem and keeps one brush per
 * asset id. Owners bind their images to GetBrush, so a thumbnail appears by itself once it is
 * stored. Copies share one state; pending downloads keep that state alive until they complete.
 */
class FOstraAssetThumbnailCache
{
public:
	/** A cache downloading through Subsystem (held weakly; null downloads nothing). */
	explicit FOstraAssetThumbnailCache(UOstraEditorSubsystem* InSubsystem);

	/** Requests the thumbnail of every asset that is neither cached nor being downloaded. */
	void EnsureFetched(const TArray<FOstraAsset>& Assets);
	/** The brush of an asset id (ignoring case), or null while it is not cached. */
	TSharedPtr<FDeferredCleanupSlateBrush> GetBrush(const FString& AssetId) const;
	/** Forgets every brush and every download in flight. */
	void Reset();

private:
	/** What the cache holds, shared by its copies and by the downloads still pending. */
	struct FState
	{
		TMap<FString, TSharedPtr<FDeferredCleanupSlateBrush>> Brushes;
		TSet<FString> InFlight;
	};

	/** Turns a downloaded image into a brush under the id. */
	static void StoreThumbnail(FState& State, const FString& AssetId, bool bSuccess, const TArray<uint8>& Bytes);

	TWeakObjectPtr<UOstraEditorSubsystem> Subsystem;
	TSharedRef<FState, ESPMode::ThreadSafe> State;
};
