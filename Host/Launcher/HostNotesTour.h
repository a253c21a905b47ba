// The main job's visit to the Notes tab, as a user clicks it.

#pragma once

#include "CoreMinimal.h"

class FHostSlate;
class UOstraEditorSubsystem;

/** On the open dashboard: picks the demo lobby's card, opens the Notes tab, opens the lobby's camera card and one
 * conversation, and saves "NotesTab.png" and "NotesConversation.png" into ScreenshotDir. False (with the reason on
 * stderr) when a step does not come about. */
bool RunNotesTour(FHostSlate& Panel, UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir);
