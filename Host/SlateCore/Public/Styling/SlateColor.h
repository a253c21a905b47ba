#pragma once

#include "CoreMinimal.h"

/** A colour given outright or taken from the widget's foreground colour. */
struct FSlateColor
{
	/** A colour nobody set shows as fuchsia, so that it stands out. */
	FSlateColor() : SpecifiedColor(FLinearColor(1.f, 0.f, 1.f, 1.f)), bUseForeground(false) {}
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}
	FSlateColor(const FColor& InColor) : SpecifiedColor(FLinearColor(InColor)) {}

	/** A colour that follows the widget's inherited foreground colour. */
	static FSlateColor UseForeground()
	{
		FSlateColor Result;
		Result.bUseForeground = true;
		return Result;
	}
	/** A colour that follows the widget's inherited foreground colour (subdued in the engine's themes). */
	static FSlateColor UseSubduedForeground() { return UseForeground(); }

	/** The colour, with InheritedForeground standing in for a foreground colour. */
	FLinearColor GetColor(const FLinearColor& InheritedForeground) const
	{
		return bUseForeground ? InheritedForeground : SpecifiedColor;
	}
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	bool IsColorSpecified() const { return !bUseForeground; }

	bool operator==(const FSlateColor& O) const
	{
		return bUseForeground == O.bUseForeground && SpecifiedColor == O.SpecifiedColor;
	}
	bool operator!=(const FSlateColor& O) const { return !(*this == O); }

private:
	FLinearColor SpecifiedColor;
	bool bUseForeground = false;
};
