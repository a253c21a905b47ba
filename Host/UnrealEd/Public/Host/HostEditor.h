#pragma once

// Starting and stopping Host's editor, as the engine does around an editor session. Tests and the
// launcher call these once the plug-in's library is loaded (its classes are registered then).
//
//   FHostEditor::Start();     // GEditor set, the editor world made, every editor subsystem initialized
//   ...                       // GEditor->GetEditorSubsystem<UOstraEditorSubsystem>()
//   FHostEditor::Shutdown();  // Deinitialize on each, objects destroyed, GEditor null
//
// For code that must cope with no editor at all (a commandlet), StartWithoutEditor leaves GEditor null.

#include "CoreMinimal.h"

class UEditorEngine;
class FLevelEditorViewportClient;

/** Host's editor session. */
class UNREALED_API FHostEditor
{
public:
	/**
	 * Starts an editor (shutting down a running one first): creates GEditor (also GEngine), the
	 * engine's basic shapes and an empty editor world, then every registered non-abstract UEditorSubsystem class in
	 * registration order, calling Initialize on each while GEditor is already set.
	 */
	static UEditorEngine* Start();

	/**
	 * Shuts the editor down: Deinitialize on each subsystem (the last initialized first) while GEditor
	 * is still set, then the subsystems, the world and the editor engine are destroyed and GEditor and
	 * GEngine become null. Does nothing when no editor runs.
	 */
	static void Shutdown();

	/** Runs with no editor engine: shuts down a running editor; GEditor and GEngine stay null. */
	static void StartWithoutEditor();

	/** Whether an editor started by Start is running. */
	static bool IsRunning();

	/**
	 * Gives focus to the editor's level viewport (a perspective view, made on first use, that has
	 * drawn no frame yet): it becomes GCurrentLevelEditingViewportClient until Shutdown. Null when no
	 * editor runs.
	 */
	static FLevelEditorViewportClient* FocusLevelViewport();
};
