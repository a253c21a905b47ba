// The main job's notes step: the demo lobby's review notes as markers in the sample level, and one
// note's panorama opened in the viewer by the plug-in's launcher.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/** Fetches the lobby's notes (which places their markers), saves the level viewport as "level_notes.png", then
 * previews two notes' panorama in ostra_viewer on a virtual display, saved as "viewer_note.png" and
 * "viewer_sketch.png". False when a stage fails. */
bool RunNotesStep(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir);
