#include "Slate/DeferredCleanupSlateBrush.h"
#include "Engine/Texture2D.h"
#include "Templates/Casts.h"

namespace
{
	/** How many brushes draw each texture; brushes are made and dropped on the game thread. */
	TMap<UObject*, int32>& BrushesPerTexture()
	{
		static TMap<UObject*, int32> Counts;
		return Counts;
	}
} // namespace

FDeferredCleanupSlateBrush::FDeferredCleanupSlateBrush(const FSlateBrush& InBrush) : Brush(InBrush)
{
	if (UObject* Texture = Brush.GetResourceObject())
	{
		++BrushesPerTexture().FindOrAdd(Texture);
	}
}

FDeferredCleanupSlateBrush::~FDeferredCleanupSlateBrush()
{
	UObject* Texture = Brush.GetResourceObject();
	if (!Texture)
	{
		return;
	}
	int32& Count = BrushesPerTexture().FindOrAdd(Texture);
	if (--Count <= 0)
	{
		// The last brush releases the texture: the next garbage collection destroys it.
		BrushesPerTexture().Remove(Texture);
		Texture->MarkAsGarbage();
	}
}

TSharedRef<FDeferredCleanupSlateBrush>
FDeferredCleanupSlateBrush::CreateBrush(UTexture* InTexture, const FVector2D& InImageSize, const FLinearColor& InTint,
                                        ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
                                        ESlateBrushDrawType::Type InDrawType, const FMargin& InMargin)
{
	FSlateBrush Made;
	Made.SetResourceObject(InTexture);
	Made.ImageSize = InImageSize;
	Made.TintColor = InTint;
	Made.Tiling = InTiling;
	Made.ImageType = InImageType;
	Made.DrawAs = InDrawType;
	Made.Margin = InMargin;
	return TSharedRef<FDeferredCleanupSlateBrush>(new FDeferredCleanupSlateBrush(Made));
}

TSharedRef<FDeferredCleanupSlateBrush> FDeferredCleanupSlateBrush::CreateBrush(UTexture* InTexture,
                                                                               const FLinearColor& InTint,
                                                                               ESlateBrushTileType::Type InTiling,
                                                                               ESlateBrushImageType::Type InImageType)
{
	FVector2D Size(0, 0);
	if (const UTexture2D* Texture2D = Cast<UTexture2D>(InTexture))
	{
		Size = FVector2D(Texture2D->GetSizeX(), Texture2D->GetSizeY());
	}
	return CreateBrush(InTexture, Size, InTint, InTiling, InImageType);
}

TSharedRef<FDeferredCleanupSlateBrush> FDeferredCleanupSlateBrush::CreateBrush(const FSlateBrush& Brush)
{
	return TSharedRef<FDeferredCleanupSlateBrush>(new FDeferredCleanupSlateBrush(Brush));
}
