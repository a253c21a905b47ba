// The main job's video step: the sample sequence's camera cuts rendered and published from the
// Video tab, with a screenshot of the tab and one frame of each clip.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/**
 * Saves the level (renders need it on disk), selects SEQ_Lobby on the Video tab (480 x 270 at 24 fps), clicks "Render &
 * Upload" and waits for the three clips to be published as versions of their cut's video asset; saves the tab as
 * video_tab.png and the first frame of each clip as video_cut<N>.png. False (and why on stderr) when it fails.
 */
bool RunVideoStep(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir);
