// The main job's render step: the capture markers of one grid rendered to panoramas with their depth and
// cryptomatte files through the plug-in's render batch, and a photo of a standalone camera, through Host's
// Movie Render Queue.

#pragma once

#include "CoreMinimal.h"

/**
 * Places a small grid of capture markers and a standalone capture marker in the editor's level, saves the level,
 * renders every marker of the grid to a panorama and the standalone marker to a photo, and saves downscaled PNGs of
 * the first marker's panorama and of the photo into ScreenshotDir. False (and why on stderr) when a step fails.
 */
bool RunRenderStep(const FString& ScreenshotDir);
