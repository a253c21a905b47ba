// The three request-body builders that the version upload protocol is given.

#pragma once

#include "CoreMinimal.h"

struct FOstraVersionFiles;

/** Builders of the upload plan, the multipart form of one file and the version-files document. */
struct FOstraUploadBodies
{
	/** (files folder, out plan: file names in upload order, out error) */
	TFunction<bool(const FString&, TArray<FString>&, FString&)> BuildPlan;

	/** (grant JSON, file name, file path, body file path, out Content-Type, out error) */
	TFunction<bool(const FString&, const FString&, const FString&, const FString&, FString&, FString&)> BuildForm;

	/** (version files, out body, out error) */
	TFunction<bool(const FOstraVersionFiles&, FString&, FString&)> BuildVersionFiles;

	/** The builders backed by the companion library; the plan and version-files documents live in ScratchDir. */
	static FOstraUploadBodies FromOstraLib(const FString& ScratchDir);

	/** Reads the names of a plan document {"files": [{"name"}]}, in order. */
	static bool ParsePlan(const FString& Json, TArray<FString>& OutNames);
};
