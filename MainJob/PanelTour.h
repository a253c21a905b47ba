// The main job's walk through the plug-in's main tab, as a user would click it.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/** Opens the main tab, signs in through its button, picks a project and saves screenshots of the panels into
 * ScreenshotDir. Returns false (and says why on stderr) when a step does not come about. */
bool RunPanelTour(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir);
