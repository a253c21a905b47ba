/*
 * Wraps a Slate brush in a shared object that keeps the brush's resource object alive for garbage
 * collection as long as the wrapper exists. The CreateBrush overloads build the brush from a
 * texture and drawing options, from a texture with its size taken from the texture, or from a
 * ready brush, and always hand back a shared reference.
 */
#include "Slate/DeferredCleanupSlateBrush.h"
#include "Engine/Texture2D.h"
#include "Templates/Casts.h"

// Stores its own copy of the brush, so later changes to InBrush do not reach it.
FDeferredCleanupSlateBrush::FDeferredCleanupSlateBrush(const FSlateBrush& InBrush) : Brush(InBrush) {}

// Once the last brush is gone, nothing keeps the texture: the next garbage collection destroys it
// unless something else still refers to it.
FDeferredCleanupSlateBrush::~FDeferredCleanupSlateBrush() = default;

// Reports the brush's resource to the collector, which keeps the texture from being collected
// while this wrapper lives. A brush with no resource reports nothing.
void FDeferredCleanupSlateBrush::AddReferencedObjects(FReferenceCollector& Collector)
{
	UObject* Resource = Brush.GetResourceObject();
	if (Resource)
	{
		Collector.AddReferencedObject(Resource);
		if (!Resource)
		{
			Brush.SetResourceObject(nullptr);
		}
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
	// The wrapper is made with new rather than MakeShared, which the caller only sees as a
	// TSharedRef.
	return TSharedRef<FDeferredCleanupSlateBrush>(new FDeferredCleanupSlateBrush(Made));
}

TSharedRef<FDeferredCleanupSlateBrush> FDeferredCleanupSlateBrush::CreateBrush(UTexture* InTexture,
                                                                               const FLinearColor& InTint,
                                                                               ESlateBrushTileType::Type InTiling,
                                                                               ESlateBrushImageType::Type InImageType)
{
	// The size stays (0,0) for a null texture or one that is not a UTexture2D.
	FVector2D Size(0, 0);
	if (const UTexture2D* Texture2D = Cast<UTexture2D>(InTexture))
	{
		// A 256 by 128 texture gives ImageSize (256, 128).
		Size = FVector2D(Texture2D->GetSizeX(), Texture2D->GetSizeY());
	}
	// The draw type and margin come from the full overload's defaults.
	return CreateBrush(InTexture, Size, InTint, InTiling, InImageType);
}

TSharedRef<FDeferredCleanupSlateBrush> FDeferredCleanupSlateBrush::CreateBrush(const FSlateBrush& Brush)
{
	// Copies the given brush, resource reference included.
	return TSharedRef<FDeferredCleanupSlateBrush>(new FDeferredCleanupSlateBrush(Brush));
}
