// The file names of rendered clips, from the user's name template.

#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"

/** Expands the output name template of the video settings. */
class FOstraVideoOutputNaming
{
public:
	FOstraVideoOutputNaming() = delete;

	/**
	 * Replaces {seq}, {cut} ("Cut" and the number), {version} and {date} ("%Y%m%d") in Template, in that
	 * order and ignoring the tokens' case, then makes the result one safe file name (MakeSafeFileName).
	 * The result has no extension and no folder.
	 */
	static FString FormatOutputName(const FString& Template, const FString& SequenceName, int32 CutNumber,
	                                int32 Version, const FDateTime& Date);

	/**
	 * One file name that cannot leave its folder: path separators, drive colons and the characters
	 * files cannot hold (< > : " | ? * and control characters) become "_", and every ".." becomes "_".
	 */
	static FString MakeSafeFileName(const FString& Name);
};
