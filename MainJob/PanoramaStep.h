// The main job's panorama step: a panorama made here, tiled by the plug-in into KTX2 tiles and shown
// in ostra_viewer on a virtual display.

#pragma once

#include "CoreMinimal.h"

/** Writes a simple panorama into the project's capture folder, tiles it with the plug-in's tiler into KTX2 tiles,
 * opens them in ostra_viewer under Xvfb and saves a screenshot of the screen into ScreenshotDir. False (and why on
 * stderr) when a step fails. */
bool RunPanoramaStep(const FString& ScreenshotDir);
