#pragma once

// Opening and saving the editor's level.

#include "CoreMinimal.h"

/** The editor's level file operations. */
class UNREALED_API FEditorFileUtils
{
public:
	/**
	 * Opens a level file in the editor: the editor world's actors are replaced by the file's, then
	 * FEditorDelegates::OnMapOpened runs. False (the level unchanged) when the file is refused.
	 */
	static bool LoadMap(const FString& Filename, bool LoadAsTemplate = false, bool bShowProgress = true);

	/** Writes the editor's level to its file (an untitled one into the project's maps); false on failure. */
	static bool SaveCurrentLevel();
};
