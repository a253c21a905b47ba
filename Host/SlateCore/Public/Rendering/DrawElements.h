#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Geometry.h"
#include "Styling/SlateBrush.h"

/** Draw effects; Host honours DisabledEffect (dims the element). */
enum class ESlateDrawEffect : uint8
{
	None = 0,
	NoBlending = 1 << 0,
	PreMultipliedAlpha = 1 << 1,
	NoGamma = 1 << 2,
	DisabledEffect = 1 << 3,
};
ENUM_CLASS_FLAGS(ESlateDrawEffect);

/** One thing to draw, in window coordinates, clipped to ClipRect. */
struct FSlateDrawElement
{
	enum class EKind : uint8
	{
		Box,
		Text,
	};

	EKind Kind = EKind::Box;
	int32 Layer = 0;
	FPaintGeometry Geometry;
	FSlateBrush Brush;
	FLinearColor Tint = FLinearColor::White;
	FString Text;
	FSlateFontInfo Font;
	FSlateRect ClipRect;
	ESlateDrawEffect Effects = ESlateDrawEffect::None;

	/** Adds a brush drawn over the geometry, tinted. */
	static void MakeBox(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	                    const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
	                    const FLinearColor& InTint = FLinearColor::White);
	/** Adds one line of text, its top-left at the geometry's position. */
	static void MakeText(class FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	                     const FString& InText, const FSlateFontInfo& InFontInfo,
	                     ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
	                     const FLinearColor& InTint = FLinearColor::White);
};

/** The elements a paint pass produced, in painting order, with the current clip. */
class FSlateWindowElementList
{
public:
	explicit FSlateWindowElementList(const FVector2D& InWindowSize = FVector2D(0, 0));

	/** Narrows the clip to Rect (intersected with the current clip) until PopClip. */
	void PushClip(const FSlateRect& Rect);
	void PopClip();
	const FSlateRect& GetClip() const { return ClipStack.Last(); }

	void Add(FSlateDrawElement&& Element);
	const TArray<FSlateDrawElement>& GetElements() const { return Elements; }
	const FVector2D& GetWindowSize() const { return WindowSize; }

private:
	FVector2D WindowSize;
	TArray<FSlateDrawElement> Elements;
	TArray<FSlateRect> ClipStack;
};

/** State a paint pass hands down the tree: tint and foreground colour. */
class FWidgetStyle
{
public:
	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint *= InTint;
		return *this;
	}
	FWidgetStyle& SetColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint = InTint;
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const FLinearColor& InForeground)
	{
		ForegroundColor = InForeground;
		return *this;
	}
	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	const FLinearColor& GetForegroundColor() const { return ForegroundColor; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
	FLinearColor ForegroundColor = FLinearColor(FColor(192, 192, 192));
};

/** Per-pass arguments of OnPaint: the time of the pass. */
class FPaintArgs
{
public:
	FPaintArgs(double InCurrentTime = 0, float InDeltaTime = 0) : CurrentTime(InCurrentTime), DeltaTime(InDeltaTime) {}
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }

private:
	double CurrentTime;
	float DeltaTime;
};
