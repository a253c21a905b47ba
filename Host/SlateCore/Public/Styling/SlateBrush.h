#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"

class UObject;

/** How a brush is drawn. */
namespace ESlateBrushDrawType
{
	enum Type : uint8
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}

/** Whether an image brush repeats. */
namespace ESlateBrushTileType
{
	enum Type : uint8
	{
		NoTile,
		Horizontal,
		Vertical,
		Both,
	};
}

/** The colour format of an image brush. */
namespace ESlateBrushImageType
{
	enum Type : uint8
	{
		NoImage,
		FullColor,
		Linear,
		Vector,
	};
}

/** How the corners of a rounded box are given. */
namespace ESlateBrushRoundingType
{
	enum Type : uint8
	{
		FixedRadius,
		HalfHeightRadius,
	};
}

/** Outline and corner radii of a rounded box brush. */
struct FSlateBrushOutlineSettings
{
	FSlateBrushOutlineSettings() = default;
	FSlateBrushOutlineSettings(float Radius) : CornerRadii(Radius, Radius, Radius, Radius) {}
	FSlateBrushOutlineSettings(const FVector4& InRadii) : CornerRadii(InRadii) {}
	FSlateBrushOutlineSettings(const FSlateColor& InColor, float InWidth) : Color(InColor), Width(InWidth) {}
	FSlateBrushOutlineSettings(float Radius, const FSlateColor& InColor, float InWidth)
	    : CornerRadii(Radius, Radius, Radius, Radius), Color(InColor), Width(InWidth)
	{
	}

	/** Top-left, top-right, bottom-right, bottom-left. */
	FVector4 CornerRadii = FVector4(0, 0, 0, 0);
	FSlateColor Color = FLinearColor::Transparent;
	float Width = 0;
	ESlateBrushRoundingType::Type RoundingType = ESlateBrushRoundingType::FixedRadius;
	bool bUseBrushTransparency = false;
};

/** What to draw for a widget's background or image: a colour, a rounded box or a PNG image. */
struct FSlateBrush
{
	FSlateBrush() = default;
	virtual ~FSlateBrush() = default;

	/** The image's file (empty for colour brushes). */
	const FName GetResourceName() const { return ResourceName; }
	void SetResourceName(const FName InName) { ResourceName = InName; }
	const FVector2D& GetImageSize() const { return ImageSize; }
	void SetImageSize(const FVector2D& InSize) { ImageSize = InSize; }
	FLinearColor GetTint(const FLinearColor& InheritedForeground = FLinearColor::White) const
	{
		return TintColor.GetColor(InheritedForeground);
	}
	/** The object that supplies the image (a texture), or null. */
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	/** Whether drawing this brush draws anything. */
	bool IsSet() const { return DrawAs != ESlateBrushDrawType::NoDrawType; }

	bool operator==(const FSlateBrush& O) const
	{
		return ImageSize == O.ImageSize && Margin == O.Margin && TintColor == O.TintColor &&
		       ResourceName == O.ResourceName && ResourceObject == O.ResourceObject && DrawAs == O.DrawAs &&
		       Tiling == O.Tiling && ImageType == O.ImageType;
	}

	FVector2D ImageSize = FVector2D(32, 32);
	FMargin Margin;
	FSlateColor TintColor = FLinearColor::White;
	FSlateBrushOutlineSettings OutlineSettings;
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	ESlateBrushTileType::Type Tiling = ESlateBrushTileType::NoTile;
	ESlateBrushImageType::Type ImageType = ESlateBrushImageType::NoImage;

protected:
	FName ResourceName;
	UObject* ResourceObject = nullptr;
};
