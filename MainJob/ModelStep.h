// The main job's model step: three props of the sample level marked on the Model tab, exported and
// published as model assets, and one published GLB shown in the viewer.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/**
 * Marks the Red Cube, the Blue Sphere and the Crate on the Model tab, clicks "Export Models", prints
 * what was published and saves screenshots of the tab (model_tab.png) and of ostra_viewer showing the
 * Red Cube's GLB as the service stored it (viewer_model.png). False (and why on stderr) when it fails.
 */
bool RunModelStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir);
