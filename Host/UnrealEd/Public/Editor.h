#pragma once

// The editor's globals.

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

/** The editor engine; null when there is no editor (a commandlet or a game). */
extern UNREALED_API UEditorEngine* GEditor;
