// The main job's capture step: cameras made, rendered and published through the Capture tab, as a
// user works it, with a screenshot of the tab at each stage.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/**
 * On the Capture tab: makes a camera and a 2 x 1 x 1 grid in the sample level, picks KTX2 at 4K and clicks the
 * render button. The marked models are exported first; the camera's photo and the two panoramas are rendered,
 * tiled and published (an image version, a panorama version of the demo lobby). Saves the tab as
 * capture_tab_selected.png, capture_tab_rendering.png and capture_tab_published.png, and of the renders a
 * downscaled panorama (render_panorama.png) with its depth and cryptomatte images (render_depth.jpg,
 * render_cryptomatte.exr) and a downscaled photo (render_photo.png) into ScreenshotDir. False (and why on stderr)
 * when it fails.
 */
bool RunCaptureTabStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir);
