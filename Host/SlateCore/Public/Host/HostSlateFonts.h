#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

/**
 * Host's font service: the default family's typefaces ("Regular", "Bold", "Italic", "BoldItalic",
 * "Mono", "Light") come from the DejaVu fonts; a size of S points is S * 96 / 72 pixels to the em.
 * Text is measured here and rasterised by the painter with the same metrics.
 */
class FHostSlateFonts
{
public:
	/** The width of one line of Text and the font's line height, in slate units. */
	static FVector2D Measure(const FString& Text, const FSlateFontInfo& Font);
	/** The distance from one line's top to the next's. */
	static float GetLineHeight(const FSlateFontInfo& Font);
	/** The distance from a line's top to its baseline. */
	static float GetBaseline(const FSlateFontInfo& Font);
	/** The font file behind a typeface name (unknown names use the regular face). */
	static FString GetFontFile(const FName TypefaceFontName);
	/** Whether the font files are present. */
	static bool AreFontsAvailable();
};
