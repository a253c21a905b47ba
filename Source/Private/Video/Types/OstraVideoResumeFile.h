// The video resume file: the rendered clips of a sequence that still wait for their upload.

#pragma once

#include "CoreMinimal.h"
#include "Video/Types/OstraVideoClipJob.h"
#include "Video/Types/OstraVideoTypes.h"

/**
 * One JSON file per sequence in the project's Saved folder. It names the sequence by its asset path
 * (so two sequences of one name keep their own files), its codec, and each clip job with its render
 * status and whether it was uploaded. Clip paths read back are trusted only inside the sequence's
 * output folder and with the codec's extension.
 */
class FOstraVideoResumeFile
{
public:
	FOstraVideoResumeFile() = delete;

	/** "ostra_video_export_<asset name>_<hash of the asset path>.json" in the Saved folder, absolute. */
	static FString GetPath(const FString& SequenceAssetPath);
	/** The folder the sequence's clips render into: Saved/OstraVideo/<display name>, absolute. */
	static FString GetSequenceOutputDir(const FString& DisplayName);
	/** The file extension (no dot) of a codec's clips. */
	static FString GetCodecExtension(EOstraVideoCodec Codec);

	/** Writes (replaces) the sequence's file with every given job; Uploaded lists the cut indices already uploaded. */
	static bool Save(const FString& SequenceAssetPath, EOstraVideoCodec Codec, const TArray<FOstraVideoClipJob>& Jobs,
	                 const TSet<int32>& Uploaded);
	/**
	 * Appends the clips that rendered, were not uploaded yet and whose file lies inside OutputDir, and inside
	 * the project's video folder once links are followed, with the file's codec extension. False when the file
	 * is missing, larger than a resume file, not JSON or names another sequence.
	 */
	static bool LoadPending(const FString& SequenceAssetPath, const FString& OutputDir,
	                        TArray<FOstraVideoClipJob>& OutJobs);
	/**
	 * Marks the clips of the given cuts as uploaded in the sequence's file, so that a later resume leaves
	 * them out; every other member is kept. False when the file is missing or not one of ours.
	 */
	static bool MarkUploaded(const FString& SequenceAssetPath, const TSet<int32>& CutIndices);
	/** Deletes the sequence's file (a missing file is no error). */
	static void Delete(const FString& SequenceAssetPath);
};
