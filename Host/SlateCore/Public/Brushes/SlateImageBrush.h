/*
 * Brush constructors that point a brush at an image path with a size, tint, tiling and image type.
 * The string and TCHAR forms convert the path to a name and forward to the FName constructor.
 */
#pragma once

#include "Styling/SlateBrush.h"

/** A brush that draws a PNG image file at a given size. */
struct FSlateImageBrush : public FSlateBrush
{
	FSlateImageBrush(const FName& InImagePath, const FVector2D& InImageSize,
	                 const FSlateColor& InTint = FSlateColor(FLinearColor::White),
	                 ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
	                 ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
	{
		ResourceName = InImagePath;
		ImageSize = InImageSize;
		TintColor = InTint;
		Tiling = InTiling;
		ImageType = InImageType;
		DrawAs = ESlateBrushDrawType::Image;
	}
	FSlateImageBrush(const FString& InImagePath, const FVector2D& InImageSize,
	                 const FSlateColor& InTint = FSlateColor(FLinearColor::White),
	                 ESlateBrushTileType::Type InTiling = ESlateBrushTileType::NoTile,
	                 ESlateBrushImageType::Type InImageType = ESlateBrushImageType::FullColor)
	    : FSlateImageBrush(FName(InImagePath), InImageSize, InTint, InTiling, InImageType)
	{
	}
	/* The TCHAR form takes no tiling or image type, so it always falls back to NoTile and
	   FullColor. */
	FSlateImageBrush(const TCHAR* InImagePath, const FVector2D& InImageSize,
	                 const FSlateColor& InTint = FSlateColor(FLinearColor::White))
	    : FSlateImageBrush(FName(InImagePath), InImageSize, InTint)
	{
	}
};
