// Whole-file reads of the local files the plug-in itself or its companion library writes (state records,
// render-folder manifests, request documents), each kind held to a size cap that is checked from the
// file's size before a byte is read: a file far larger than any of its kind is not one of them.

#pragma once

#include "CoreMinimal.h"

/** The largest local file of each kind that is read whole. */
namespace OstraLocalFileLimits
{
	/** An export-state, video resume or credentials file: a record of a few markers, cuts or fields. */
	constexpr int64 StateFile = 4ll << 20;
	/**
	 * A render folder's cryptomatte manifest: one entry of about 15 bytes plus the object's name for each
	 * object the 4096 x 2048 pass met. 64 MiB takes a million objects with 50-character names, or two hundred
	 * thousand with 300-character ones, well past what a level shows from one point.
	 */
	constexpr int64 RenderManifest = 64ll << 20;
	/**
	 * A request document the companion library writes (upload plan, version files, embeds): one short entry
	 * per file of a version or per tagged model. 16 MiB, the cap on the service's own JSON answers, is
	 * thousands of times what they hold.
	 */
	constexpr int64 LibraryDocument = 16ll << 20;
} // namespace OstraLocalFileLimits

/** Size-capped whole-file reads; static functions only. */
class FOstraLocalFiles
{
public:
	FOstraLocalFiles() = delete;

	/** What a capped read found. */
	enum class EResult : uint8
	{
		Read,
		/** No regular file at the path (nothing there, or a folder). */
		Missing,
		/** Larger than the cap: nothing was read. */
		TooLarge,
		/** There, within the cap, but not readable. */
		Unreadable,
	};

	/** Reads a text file (as FFileHelper::LoadFileToString decodes it) of at most MaxBytes bytes. */
	static EResult LoadText(const FString& Path, int64 MaxBytes, FString& OutText);

	/** Reads a file of at most MaxBytes bytes. */
	static EResult LoadBytes(const FString& Path, int64 MaxBytes, TArray<uint8>& OutBytes);

	/** Why the file at Path was not read, as a clause for a status line; empty for Read. */
	static FString Describe(EResult Result, const FString& Path, int64 MaxBytes);
};
