// The main job's publishing step: three rendered markers published as a panorama version of the demo
// lobby on the local review service, and what the service then holds.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/** Publishes the panorama step's render as two grid markers and one spline marker of the lobby asset, then prints
 * the lobby's versions and the new version's stored files from the service's data folder, and keeps the minimap
 * the version was published with (of the level around its capture markers) in ScreenshotDir/Minimap. False when it
 * fails. */
bool RunPublishStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir);
