/*
 * Names a font by typeface and point size, defaulting to Regular at 10 points. Equality compares
 * the typeface, the size and the letter spacing exactly.
 */
#pragma once

#include "CoreMinimal.h"

/** A typeface ("Regular", "Bold", "Italic", "Mono") and a size in points. */
struct FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(const FName InTypefaceFontName, float InSize) : TypefaceFontName(InTypefaceFontName), Size(InSize) {}
	FSlateFontInfo(const FString& InFontName, float InSize) : TypefaceFontName(*InFontName), Size(InSize) {}

	/** Whether a typeface was given. */
	bool HasValidFont() const { return !TypefaceFontName.IsNone(); }

	bool IsIdenticalTo(const FSlateFontInfo& O) const
	{
		/* Sizes are compared as exact floats, so 10.0 and 10.0001 count as different fonts. */
		return TypefaceFontName == O.TypefaceFontName && Size == O.Size && LetterSpacing == O.LetterSpacing;
	}
	bool operator==(const FSlateFontInfo& O) const { return IsIdenticalTo(O); }
	bool operator!=(const FSlateFontInfo& O) const { return !IsIdenticalTo(O); }

	FName TypefaceFontName = FName(TEXT("Regular"));
	float Size = 10.f;
	int32 LetterSpacing = 0;
};
