// The main job's notes step: a reviewer's notes on the rendered lobby as markers in the sample level, and
// their panorama, the version's own KTX2 tiles, opened in the viewer by the plug-in's launcher.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;
struct FMainJobReview;

/** Fetches the lobby's notes (which places their markers), saves the level viewport as "level_notes.png", then
 * previews the reviewer's note and sketch on their panorama in ostra_viewer on a virtual display, saved as
 * "viewer_note.png" and "viewer_sketch.png". False when a stage fails. */
bool RunNotesStep(UOstraEditorSubsystem& Subsystem, const FMainJobReview& Review, const FString& ScreenshotDir);
