/*
 * Measures text and font metrics from TrueType files read with stb_truetype, turning a typeface
 * name into a file path in a fixed font directory. Faces are loaded on first use and cached by
 * path under a mutex, and callers get only the faces that parsed. When no face can be read, each
 * metric falls back to a formula based on the font size, so layout still gets usable numbers.
 */
#include "Host/HostSlateFonts.h"
#include "HostSlateFontFaces.h"
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
	// Debian's fonts-dejavu-core package installs here.
	const TCHAR* const FontDirectory = TEXT("/usr/share/fonts/truetype/dejavu/");

	std::mutex GFaceMutex;
	// The map owns the faces, and returned pointers stay valid because an entry is never removed
	// or replaced once it is filled.
	std::map<std::wstring, std::unique_ptr<HostSlateFonts::FFace>> GFaces;

	std::unique_ptr<HostSlateFonts::FFace> LoadFace(const FString& Path)
	{
		auto Face = std::make_unique<HostSlateFonts::FFace>();
		std::ifstream File(TCHAR_TO_UTF8(*Path), std::ios::binary);
		if (!File)
		{
			// A face that cannot be opened comes back with bValid false and is still cached, so
			// the same path is not retried.
			return Face;
		}
		Face->Data.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
		// Only the first face in the file, index 0, is used.
		if (stbtt_InitFont(&Face->Info, Face->Data.data(), stbtt_GetFontOffsetForIndex(Face->Data.data(), 0)))
		{
			stbtt_GetFontVMetrics(&Face->Info, &Face->Ascent, &Face->Descent, &Face->LineGap);
			Face->bValid = true;
		}
		return Face;
	}
} // namespace

namespace HostSlateFonts
{
	const FFace* FindFace(const FName TypefaceFontName)
	{
		const FString Path = FHostSlateFonts::GetFontFile(TypefaceFontName);
		std::lock_guard<std::mutex> Lock(GFaceMutex);
		// Keying by file path lets typeface names that map to the same file share one loaded face.
		auto& Slot = GFaces[std::wstring(*Path)];
		if (!Slot)
		{
			Slot = LoadFace(Path);
		}
		return Slot->bValid ? Slot.get() : nullptr;
	}

	float PixelScale(const FFace& Face, const FSlateFontInfo& Font, float Scale)
	{
		// The size is in points, converted at 96 pixels per inch: 12 points gives a 16-pixel em
		// before Scale is applied.
		return stbtt_ScaleForMappingEmToPixels(&Face.Info, Font.Size * 96.f / 72.f * Scale);
	}
} // namespace HostSlateFonts

FString FHostSlateFonts::GetFontFile(const FName TypefaceFontName)
{
	const FString Name = TypefaceFontName.ToString();
	const TCHAR* File = TEXT("DejaVuSans.ttf");
	// Names are compared without regard to case, and any name not listed, "Regular" included, uses
	// the regular sans file.
	if (Name.Equals(TEXT("Bold"), ESearchCase::IgnoreCase) ||
	    Name.Equals(TEXT("BoldCondensed"), ESearchCase::IgnoreCase))
		File = TEXT("DejaVuSans-Bold.ttf");
	else if (Name.Equals(TEXT("Italic"), ESearchCase::IgnoreCase))
		File = TEXT("DejaVuSans-Oblique.ttf");
	else if (Name.Equals(TEXT("BoldItalic"), ESearchCase::IgnoreCase))
		File = TEXT("DejaVuSans-BoldOblique.ttf");
	else if (Name.Equals(TEXT("Mono"), ESearchCase::IgnoreCase))
		File = TEXT("DejaVuSansMono.ttf");
	else if (Name.Equals(TEXT("Light"), ESearchCase::IgnoreCase))
		File = TEXT("DejaVuSans-ExtraLight.ttf");
	return FString(FontDirectory) + File;
}

bool FHostSlateFonts::AreFontsAvailable()
{
	return HostSlateFonts::FindFace(FName(TEXT("Regular"))) != nullptr;
}

float FHostSlateFonts::GetLineHeight(const FSlateFontInfo& Font)
{
	const HostSlateFonts::FFace* Face = HostSlateFonts::FindFace(Font.TypefaceFontName);
	if (!Face)
	{
		// With no face, the line height is 1.2 em: a size of 10 gives 13.33 × 1.2 = 16 pixels.
		return Font.Size * 96.f / 72.f * 1.2f;
	}
	const float PxScale = HostSlateFonts::PixelScale(*Face, Font, 1.f);
	// Descent is negative in font units, so subtracting it adds the depth below the baseline.
	return (Face->Ascent - Face->Descent + Face->LineGap) * PxScale;
}

float FHostSlateFonts::GetBaseline(const FSlateFontInfo& Font)
{
	const HostSlateFonts::FFace* Face = HostSlateFonts::FindFace(Font.TypefaceFontName);
	if (!Face)
	{
		return Font.Size * 96.f / 72.f;
	}
	return Face->Ascent * HostSlateFonts::PixelScale(*Face, Font, 1.f);
}

FVector2D FHostSlateFonts::Measure(const FString& Text, const FSlateFontInfo& Font)
{
	const float LineHeight = GetLineHeight(Font);
	const HostSlateFonts::FFace* Face = HostSlateFonts::FindFace(Font.TypefaceFontName);
	if (!Face)
	{
		// Without font files every character is a fixed fraction of the em, so layouts stay defined.
		return FVector2D(Text.Len() * Font.Size * 96.f / 72.f * 0.6f, LineHeight);
	}
	const float PxScale = HostSlateFonts::PixelScale(*Face, Font, 1.f);
	float Width = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		int Advance = 0;
		int Bearing = 0;
		stbtt_GetCodepointHMetrics(&Face->Info, int(Text[Index]), &Advance, &Bearing);
		// Each character adds its advance plus a fixed spacing of LetterSpacing × Size / 1000
		// pixels; kerning is only added between a character and the one after it.
		Width += Advance * PxScale + Font.LetterSpacing * Font.Size / 1000.f;
		if (Index + 1 < Text.Len())
		{
			Width += stbtt_GetCodepointKernAdvance(&Face->Info, int(Text[Index]), int(Text[Index + 1])) * PxScale;
		}
	}
	return FVector2D(Width, LineHeight);
}
