// The main job's capture markers: a camera, a grid and a spline placed in the sample level, and the
// level viewport's picture of them. The publish step keeps the minimap made over them.

#pragma once

#include "CoreMinimal.h"

/**
 * Places a capture marker, a 3 x 2 x 1 grid and a spline in the editor world and saves the level
 * viewport's screenshot ("level_markers.png") into ScreenshotDir. Returns false (and says why on
 * stderr) when a step fails.
 */
bool RunCaptureTour(const FString& ScreenshotDir);
