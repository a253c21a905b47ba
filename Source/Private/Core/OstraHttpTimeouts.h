// How long the plug-in's requests may take: every request is bounded as a whole and in silence, the
// whole sized by what it carries.

#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

/** The time-outs every request of the plug-in goes out with; static functions only. */
class OSTRAPLUGIN_API FOstraHttpTimeouts
{
public:
	FOstraHttpTimeouts() = delete;

	/** Whole-request bound of a REST call before its body is counted: a short JSON exchange with the service. */
	static constexpr float RestSeconds = 60.0f;
	/** What a file post or download may take besides moving its bytes: connecting, TLS, hops, storage work. */
	static constexpr float TransferBaseSeconds = 60.0f;
	/** Silence a connected request may keep, whatever its kind, before it fails. */
	static constexpr float ActivitySeconds = 30.0f;
	/** The slowest link a request is still expected to finish on, in bytes per second (64 KiB/s). */
	static constexpr int64 FloorBytesPerSecond = 64 * 1024;

	/** Whole seconds to move Bytes at the floor rate. */
	static float SecondsAtFloorRate(int64 Bytes);
	/** Bounds a REST call whose body is BodyBytes long. */
	static void ForRest(IHttpRequest& Request, int64 BodyBytes);
	/** Bounds a file post, or a download, of at most Bytes bytes. */
	static void ForTransfer(IHttpRequest& Request, int64 Bytes);
	/** Whether a completed request ended because its whole-request bound passed. */
	static bool HasTimedOut(const FHttpRequestPtr& Request);
	/** The status line for a request that timed out: What (a capitalised noun phrase), and its bound. */
	static FString TimedOutStatus(const FString& What, const FHttpRequestPtr& Request);
};
