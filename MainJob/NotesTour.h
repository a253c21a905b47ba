// The main job's visit to the Notes tab, as a user clicks it.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/** Opens the main tab on the dashboard, picks the demo lobby's card unless it is the active asset, opens the Notes
 * tab, the camera card holding the note named NoteName and that note's conversation, and saves "NotesTab.png" and
 * "NotesConversation.png" into ScreenshotDir. False (with the reason on stderr) when a step does not come about. */
bool RunNotesTour(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir, const FString& NoteName);
