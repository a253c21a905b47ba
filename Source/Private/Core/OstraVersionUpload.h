// The resumable version upload protocol: stage, grant, plan, post every file with retries and grant
// renewal, complete; a second run with the same version id resumes the first.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"
#include "Core/OstraUploadBodies.h"
#include "Core/OstraUploadTransport.h"
#include "Core/OstraVersionFiles.h"

/** What to do after one file post. */
enum class EOstraUploadStep : uint8
{
	Done = 0,
	RenewGrant = 1,
	Retry = 2,
	GiveUp = 3,
};

/** Static functions of the version upload protocol. */
class FOstraVersionUpload
{
public:
	FOstraVersionUpload() = delete;

	/** Posts per file, the first one included. */
	static constexpr int32 MaxAttempts = 3;

	/** Seconds to wait before the given attempt: two seconds per attempt. */
	static float RetryDelaySeconds(int32 Attempt) { return 2.0f * static_cast<float>(Attempt); }

	/**
	 * Publishes FilesDir as version VersionId of AssetId, or resumes that version. Returns at once;
	 * OnDone(bOk, Error, Version) is called exactly once, OnProgress (may be empty) after every stored file.
	 */
	static void Start(FOstraUploadTransport Transport, FOstraUploadBodies Bodies, const FString& AssetId,
	                  const FString& VersionId, const FString& FilesDir, const FString& StagingRoot,
	                  const FOstraVersionFiles& Files, TFunction<void(int32, int32, FString)> OnProgress,
	                  TFunction<void(bool, FString, FOstraVersion)> OnDone);

	/** The decision after a post answered Status under a live or expired grant on the given attempt. */
	static EOstraUploadStep Decide(int32 Status, bool bGrantExpired, int32 Attempt);
};
