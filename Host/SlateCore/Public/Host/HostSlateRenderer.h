#pragma once

#include "CoreMinimal.h"
#include "Host/HostSlateImage.h"
#include "Rendering/DrawElements.h"

/**
 * Host's painter: rasterises a paint pass's draw elements into an RGBA8 image. Colour brushes
 * fill, rounded boxes get anti-aliased corners and outlines, image brushes draw their PNG scaled
 * to the element, text is drawn with the DejaVu faces through stb_truetype. Colours are tinted in
 * linear light and written as sRGB bytes.
 */
class FHostSlateRenderer
{
public:
	/** Draws the elements, in order, over a background of Background. */
	static FHostSlateImage Render(const FSlateWindowElementList& Elements, int32 Width, int32 Height,
	                              const FColor& Background = FColor(0, 0, 0, 255));
	/** Drops cached PNG images (after a test rewrote a file). */
	static void FlushImageCache();
};
