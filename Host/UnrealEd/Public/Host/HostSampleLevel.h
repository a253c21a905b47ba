#pragma once

// Host's sample level: a small JSON level file loaded into a world (static mesh actors with basic
// shapes and flat colours, labels, outliner folders and tags, and a camera).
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
// and, optionally, "sequences": level sequences with spawnable cameras and camera cuts, each placed
// by a level sequence actor (see Host/HostSampleSequences.h).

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

	/** Loads the sample level into the running editor's world; false without an editor. */
	static bool LoadIntoEditorWorld(FString* OutError = nullptr);
};
