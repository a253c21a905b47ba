// The seven operations through which the version upload protocol reaches the service, storage, the
// timer and the clock.

#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

/**
 * Each operation calls its callback exactly once, before it returns or later; status 0 means no answer.
 * Once the editor has shut down the owner of the operations, callbacks are no longer called: the run
 * simply stops.
 */
struct FOstraUploadTransport
{
	using FReply = TFunction<void(int32, FString)>;

	/** (asset id, version id, on reply): creates the version on the service. */
	TFunction<void(const FString&, const FString&, FReply)> Stage;
	/** (asset id, version id, on reply): fetches one version. */
	TFunction<void(const FString&, const FString&, FReply)> Read;
	/** (asset id, version id, on reply): a fresh upload grant for a staged version. */
	TFunction<void(const FString&, const FString&, FReply)> Renew;
	/** (asset id, version id, version-files document, on reply): completes the version. */
	TFunction<void(const FString&, const FString&, const FString&, FReply)> Complete;
	/**
	 * (storage URL, body file, content type, on status): posts a prepared body file. The second value
	 * of the answer is empty, or says why the post was refused outright (no retry can change it).
	 */
	TFunction<void(const FString&, const FString&, const FString&, TFunction<void(int32, FString)>)> UploadFile;
	/** (seconds, then): calls Then once after the time has passed. */
	TFunction<void(float, TFunction<void()>)> Delay;
	/** The current UTC time. */
	TFunction<FDateTime()> Now;
};
