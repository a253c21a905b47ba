#pragma once

// Loaded TrueType faces shared by the font service and the painter.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include <stb_truetype.h>
#include <vector>

namespace HostSlateFonts
{
	/** One loaded font file. */
	struct FFace
	{
		std::vector<unsigned char> Data;
		stbtt_fontinfo Info{};
		int Ascent = 0;
		int Descent = 0;
		int LineGap = 0;
		bool bValid = false;
	};

	/** The face for a typeface name, loaded once; null when the file cannot be read. */
	const FFace* FindFace(const FName TypefaceFontName);
	/** Pixels per font unit for a font at layout scale Scale. */
	float PixelScale(const FFace& Face, const FSlateFontInfo& Font, float Scale);
} // namespace HostSlateFonts
