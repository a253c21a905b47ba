#pragma once

// FPackageName: long package names ("/Game/Folder/Asset") and the files on disk they stand for.
// Mounted roots: "/Game/" is the project's Content folder, "/Engine/" the engine's, and others are
// registered by plug-ins ("/OstraPlugin/" -> the plug-in's Content folder).
//
// Host: a package is stored as "<name>.uasset" (assets) or "<name>.umap" (maps); a map that Host's
// editor saved as a level file ("<name>.json") counts as an existing map package too.

#include "CoreMinimal.h"

/** Package name rules and conversions. */
class COREUOBJECT_API FPackageName
{
public:
	FPackageName() = delete;

	/** ".uasset". */
	static const FString& GetAssetPackageExtension();
	/** ".umap". */
	static const FString& GetMapPackageExtension();

	/**
	 * Whether Name is a long package name under a mounted root: it starts with "/", has no empty
	 * part, no "." or ".." part and none of the characters \ : * ? " < > | ' , . & ! ~ @ # or spaces and
	 * controls, and does not end with "/".
	 */
	static bool IsValidLongPackageName(const FString& Name, bool bIncludeReadOnlyRoots = false,
	                                   FText* OutReason = nullptr);
	/** Whether Path is "<valid long package name>.<object name>" (sub-objects after ":" allowed). */
	static bool IsValidObjectPath(const FString& Path, FText* OutReason = nullptr);

	/** "/Game/A/B.B:Sub" -> "/Game/A/B". */
	static FString ObjectPathToPackageName(const FString& ObjectPath);
	/** "/Game/A/B.C" -> "C". */
	static FString ObjectPathToObjectName(const FString& ObjectPath);
	/** "/Game/A/B" -> "B". */
	static FString GetLongPackageAssetName(const FString& LongPackageName);
	/** "/Game/A/B" -> "/Game/A". */
	static FString GetLongPackagePath(const FString& LongPackageName);

	/** The file of a package (under its root's folder) with Extension appended; false when no root mounts it. */
	static bool TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
	                                                const FString& Extension = FString());
	/** As TryConvertLongPackageNameToFilename; empty when no root mounts it. */
	static FString LongPackageNameToFilename(const FString& LongPackageName, const FString& Extension = FString());
	/** The package of a file under a mounted folder (its extension dropped); false when none holds it. */
	static bool TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName,
	                                                FString* OutFailureReason = nullptr);
	static FString FilenameToLongPackageName(const FString& Filename);

	/** Whether the package's file exists on disk; its full file name in OutFilename. */
	static bool DoesPackageExist(const FString& LongPackageName, FString* OutFilename = nullptr);

	/** Mounts RootPath ("/Plugin/") on ContentPath (a folder). */
	static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	/** The mounted roots ("/Game/", "/Engine/", the plug-ins'). */
	static void QueryRootContentPaths(TArray<FString>& OutRootContentPaths);
	/** The mounted root of a name ("/Game/"), or empty. */
	static FString GetPackageMountPoint(const FString& LongPackageName);
};
