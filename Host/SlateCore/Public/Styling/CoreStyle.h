#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Styling/ISlateStyle.h"

/** The core style: the default fonts and the base brushes. */
class FCoreStyle
{
public:
	/** A new font description of the default family: "Regular", "Bold", "Italic" or "Mono" at Size points. */
	static FSlateFontInfo GetDefaultFontStyle(const FName InTypefaceFontName, float InSize);
	/** The core style set (the same set as the application style here). */
	static const ISlateStyle& Get();
};
