#pragma once

// FDeferredCleanupSlateBrush: a brush that draws a texture and keeps it alive while the brush lives.

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "UObject/GCObject.h"

class UTexture;

/** A brush over a texture, shared by the widgets that draw it; it keeps the texture from being collected while it
 * lives. */
class ENGINE_API FDeferredCleanupSlateBrush : public FGCObject
{
public:
	~FDeferredCleanupSlateBrush() override;
	FDeferredCleanupSlateBrush(const FDeferredCleanupSlateBrush&) = delete;
	FDeferredCleanupSlateBrush& operator=(const FDeferredCleanupSlateBrush&) = delete;

	/** A brush drawing InTexture at a nominal size, tinted, with the given tiling, image type, draw type and margin. */
	static TSharedRef<FDeferredCleanupSlateBrush>
	CreateBrush(UTexture* InTexture, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor::White,
	            ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
	            ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor,
	            ESlateBrushDrawType::Type InDrawType = ESlateBrushDrawType::Image,
	            const FMargin& InMargin = FMargin(0));
	/** A brush drawing InTexture at the texture's own size. */
	static TSharedRef<FDeferredCleanupSlateBrush>
	CreateBrush(UTexture* InTexture, const FLinearColor& InTint = FLinearColor::White,
	            ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
	            ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor);
	/** A copy of an existing brush. */
	static TSharedRef<FDeferredCleanupSlateBrush> CreateBrush(const FSlateBrush& Brush);

	/** The brush to draw. */
	const FSlateBrush* GetSlateBrush() const { return &Brush; }

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FDeferredCleanupSlateBrush"); }

private:
	FDeferredCleanupSlateBrush(const FSlateBrush& InBrush);

	FSlateBrush Brush;
};
