#pragma once

// Host's package files: the objects of one package and their reflected properties as JSON.
//
//   {"package": "/Game/Folder/Asset", "version": 1,
//    "objects": [{"name": "Asset", "class": "/Script/LevelSequence.LevelSequence", "outer": -1,
//                 "flags": 11, "properties": {...}}, ...]}
//
// "outer" is the index of an earlier object in the list, or -1 for the package. References to objects
// of the same file are their index; references outside it are object paths, loaded when needed.

#include "CoreMinimal.h"

class UObject;
class UPackage;

/** Reading and writing package files. */
struct FHostPackageFile
{
	/** Writes the package's objects (transient ones and theirs left out) to Filename, through a temporary file. */
	static bool Save(UPackage* Package, const FString& Filename, FString& OutError);
	/** Reads a package file into the package PackageName (made if missing); null with the reason on failure. */
	static UPackage* Load(const FString& PackageName, const FString& Filename, FString& OutError);
};
