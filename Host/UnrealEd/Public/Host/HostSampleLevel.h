#pragma once

// Host's level files: a small JSON level loaded into a world (static mesh actors with basic shapes
// and flat colours, labels, outliner folders and tags, and a camera), and written back when the
// editor saves the level (FEditorFileUtils::SaveCurrentLevel).
//
// File format: {"name": ..., "actors": [ {...}, ... ]}, each actor with
//   "name"      object name (required, unique in the level)
//   "class"     "StaticMeshActor" or "CameraActor" (required)
//   "label", "folder", "tags" (array of strings)      outliner label, folder path, actor tags
//   "location", "rotation" ([pitch, yaw, roll] in degrees), "scale"   three numbers each
//   "mesh"      basic shape name ("Cube", "Sphere", "Cylinder", "Cone", "Plane"); mesh actors only
//   "color"     [r, g, b, a] linear colour of the mesh's flat material
//   "collision" collision profile name of the mesh ("BlockAll" when absent)
//   "fov"       the camera's horizontal field of view in degrees
//   "instances" locations ([x, y, z], relative to the actor) of an instanced mesh's instances; the
//               mesh then sits on an instanced static mesh component "Instances" (at most 4096)
//
// Saving writes the level's static mesh and camera actors (exactly those classes) in level order with
// the fields above; members of the file the level came from that Host does not read are kept, at the
// top level and in each actor entry of the same name. Other actors are not written.

#include "CoreMinimal.h"

class UWorld;

/** Loads level files into a world. */
struct UNREALED_API FHostSampleLevel
{
	/** The sample level shipped with Host. */
	static FString GetDefaultPath();

	/**
	 * Spawns the actors of a level file into World. The whole file is checked first: an unreadable
	 * file, bad JSON, an unknown class or mesh, a missing name or a malformed vector spawns nothing
	 * and returns false with the reason in OutError. The level's package is left clean.
	 */
	static bool Load(UWorld* World, const FString& FilePath, FString* OutError = nullptr);

	/**
	 * Replaces a world's actors with the level file's. The file is checked first: when it is refused
	 * the world keeps its actors. The level's package is left clean.
	 */
	static bool Open(UWorld* World, const FString& FilePath, FString* OutError = nullptr);

	/**
	 * Writes a world's level to FilePath (through a temporary file, so a failed write leaves the old
	 * file whole). BaseFilePath, when readable, is the file whose other members are kept. The level's
	 * package is left clean.
	 */
	static bool Save(UWorld* World, const FString& FilePath, const FString& BaseFilePath, FString* OutError = nullptr);

	/**
	 * Opens a level file in the running editor (FEditorFileUtils::LoadMap): its actors replace the
	 * editor world's, the selection and the undo history are emptied, then FEditorDelegates::OnMapOpened
	 * runs. A level opened as a template has no file of its own until it is saved.
	 */
	static bool OpenInEditor(const FString& FilePath, bool bAsTemplate, FString* OutError = nullptr);

	/** The file the editor's level is saved to; empty for an untitled level (or without an editor). */
	static FString GetEditorLevelFile();

	/**
	 * Saves the editor's level to its file (FEditorFileUtils::SaveCurrentLevel). An untitled level is
	 * saved as "Maps/<template name>.json" ("Untitled" without a template) in the project's content
	 * folder, which becomes its file.
	 */
	static bool SaveEditorLevel(FString* OutError = nullptr);

	/** Opens the shipped sample level in the running editor as a template; false without an editor. */
	static bool LoadIntoEditorWorld(FString* OutError = nullptr);
};
