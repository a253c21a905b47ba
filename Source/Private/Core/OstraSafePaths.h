// Checks for names that come from files or the service before they name a local folder, and the one
// way a folder tree is deleted: only when it really lies below its root.

#pragma once

#include "CoreMinimal.h"

/** Id and folder-name checks and contained recursive deletion. */
class FOstraSafePaths
{
public:
	FOstraSafePaths() = delete;

	/** A non-empty id of letters, digits and "-" only (a UUID passes), at most 128 characters. */
	static bool IsStrictId(const FString& Id);

	/** One plain folder name: letters, digits, "-" and "_" only, never empty, at most 128 characters. */
	static bool IsPlainFolderName(const FString& Name);

	/** A tile hash the tiler may write beside a node folder: any text without "/" or "\\" (even empty). */
	static bool IsSeparatorFreeTileHash(const FString& TileHash);

	/** A tile hash from the service or a sidecar: empty (it adds nothing to a name), or one plain folder name. */
	static bool IsEmptyOrPlainTileHash(const FString& TileHash);

	/** Whether files may be posted to Url: any https address, or plain http to this computer's loopback address. */
	static bool IsAllowedUploadUrl(const FString& Url);

	/** The final path of an existing file or folder, links followed, without the long-path prefix; empty when it cannot
	 * be opened. */
	static FString FinalPath(const FString& Absolute);

	/** The path made absolute against the current folder, "/"-separated; links are not resolved. */
	static FString FullPath(const FString& Path);

	/** The absolute path with links resolved as far as the path exists, "/"-separated; empty when unusable. */
	static FString Canonical(const FString& Path);

	/** Whether Path lies strictly below Root, compared component by component after canonicalising both. */
	static bool IsStrictlyBelow(const FString& Root, const FString& Path);

	/**
	 * Deletes Path with everything in it, only when it lies strictly below Root; true when it is gone
	 * afterwards (also when it never existed). A path outside Root is left alone and gives false.
	 */
	static bool DeleteTreeUnder(const FString& Root, const FString& Path);

	/**
	 * A name from the level made into one folder name: separators, ":", wildcards and control characters become
	 * "_", and a name of dots only (or none at all) becomes as many "_", so it can never leave its parent folder.
	 */
	static FString SafePathComponent(const FString& Name);

	/** Deletes one file only when it lies strictly below Root; true when it is gone afterwards. */
	static bool DeleteFileUnder(const FString& Root, const FString& Path);

	/** Moves one file, replacing the target, only when both paths lie strictly below Root. */
	static bool MoveFileUnder(const FString& Root, const FString& To, const FString& From);
};
