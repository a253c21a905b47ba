#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Path string helpers and the well-known folders of the project and engine. */
class CORE_API FPaths
{
public:
	/** The project's root folder, ending in "/". */
	static FString ProjectDir();
	/** The project's Saved folder, ending in "/". */
	static FString ProjectSavedDir();
	/** The project's Intermediate folder, ending in "/". */
	static FString ProjectIntermediateDir();
	/** The project's Content folder, ending in "/". */
	static FString ProjectContentDir();
	/** The project's Config folder, ending in "/". */
	static FString ProjectConfigDir();
	/** The project's Plugins folder, ending in "/". */
	static FString ProjectPluginsDir();
	/** The project's log folder (Saved/Logs), ending in "/". */
	static FString ProjectLogDir();
	/** The engine's root folder, ending in "/". */
	static FString EngineDir();

	/** Whether a file (not a folder) exists at Path. */
	static bool FileExists(const FString& Path);
	/** Whether a folder exists at Path. */
	static bool DirectoryExists(const FString& Path);

	/** Whether Path is relative (neither "/..." nor a drive such as "C:/..."). */
	static bool IsRelative(const FString& Path);

	/** Turns backslashes into forward slashes. */
	static void NormalizeFilename(FString& Path);

	/** Forward slashes and no trailing slash (a bare root such as "/" or "C:/" is kept). */
	static void NormalizeDirectoryName(FString& Path);

	/** Resolves "." and ".." segments; false (path unchanged) when ".." would climb above the start. */
	static bool CollapseRelativeDirectories(FString& Path);

	/** An absolute, normalised path; relative paths are taken from the current working folder. */
	static FString ConvertRelativePathToFull(const FString& Path);

	/** An absolute, normalised path; a relative Path is taken from BasePath. */
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& Path);

	/** Rewrites Path as an absolute, normalised path. */
	static void MakeStandardFilename(FString& Path);

	/** The part after the last slash: "a/b.png" gives "b.png". */
	static FString GetCleanFilename(const FString& Path);

	/** The file name without its extension ("a/b.c.png" gives "b.c"); keeps the folder when bRemovePath is false. */
	static FString GetBaseFilename(const FString& Path, bool bRemovePath = true);

	/** The folder part without a trailing slash: "a/b.png" gives "a". */
	static FString GetPath(const FString& Path);

	/** The extension of the file name, without the dot unless bIncludeDot. */
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);

	/** A path in Path, named Prefix + a unique suffix + Extension, that no file uses yet. */
	static FString CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix = TEXT(""),
	                                  const TCHAR* Extension = TEXT(".tmp"));

	/** Joins the parts with exactly one "/" between each (empty parts are skipped). */
	template <typename... PathTypes> static FString Combine(const PathTypes&... Parts)
	{
		FString Out;
		(CombineInto(Out, PartPointer(Parts)), ...);
		return Out;
	}

private:
	static const TCHAR* PartPointer(const FString& Part) { return *Part; }
	static const TCHAR* PartPointer(const TCHAR* Part) { return Part ? Part : TEXT(""); }
	static void CombineInto(FString& Out, const TCHAR* Part);
};
