#pragma once

// The editor's globals.

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

/** The editor engine; null when there is no editor (a commandlet or a game). */
extern UNREALED_API UEditorEngine* GEditor;

/** Events of the editor that panels subscribe to. */
struct UNREALED_API FEditorDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMapOpened, const FString& /* Filename */, bool /* bAsTemplate */);
	/** After a level file was opened in the editor. */
	static FOnMapOpened OnMapOpened;
};
