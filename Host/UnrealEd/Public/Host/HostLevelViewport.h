#pragma once

// The level viewport's picture: the editor world through Host's renderer from a viewport client's
// camera, with the editor's lines, billboards and texts, exposed by an auto-exposure measured on
// the picture itself (which the client's view state then reports).

#include "CoreMinimal.h"
#include "Host/HostRenderer.h"

class FEditorViewportClient;
class UWorld;

/** Draws level viewports. */
struct UNREALED_API FHostLevelViewport
{
	/** The view a viewport client shows, at a size in pixels. */
	static FHostRenderView MakeView(const FEditorViewportClient& Client, int32 Width, int32 Height);

	/**
	 * Draws one frame of the viewport: renders World, measures the exposure that brings the
	 * picture's mean luminance to middle grey (0.18, clamped to 1/16..16), records it in the
	 * client's view state (allocated on the first frame), and gives the exposed picture as 8-bit
	 * sRGB colours (rows from the top).
	 */
	static void DrawFrame(FEditorViewportClient& Client, const UWorld& World, int32 Width, int32 Height,
	                      TArray<FColor>& OutPixels);

	/** Draws a frame of the current level-editing viewport over the editor world and saves it as PNG. */
	static bool SaveScreenshot(const FString& Path, int32 Width = 1280, int32 Height = 720);
};
