#pragma once

#include "CoreMinimal.h"
#include "HostHttpTransport.h"

class FHostHttpRequest;

/**
 * The module's shared state: the requests in flight (kept alive here until their completion has run on
 * the game thread), the chosen transport, the origin mappings and the completion count.
 */
class FHostHttpState
{
public:
	/** Registers a started request and hands it to the current transport; returns its id. */
	static uint64 Start(const TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe>& Request, FHostHttpOutgoing&& Outgoing);
	/** Completes a request that could not start, at the next Pump. */
	static uint64 StartFailed(const TSharedRef<FHostHttpRequest, ESPMode::ThreadSafe>& Request);
	/** Cancels a request in flight: the transport drops it and its completion is posted, not connected. */
	static void Cancel(uint64 Id);
	/**
	 * Queues the status line of one hop (the URL that answered, before origin mapping) for the game
	 * thread; callable from any thread, always before the request's completion is posted.
	 */
	static void PostStatus(uint64 Id, const FString& HopURL, int32 Code);
	/**
	 * Queues the outcome of a request for the game thread; callable from any thread. Reason says why a
	 * request that has no connected response failed.
	 */
	static void PostCompletion(uint64 Id, FHttpResponsePtr Response, bool bConnected,
	                           EHttpFailureReason Reason = EHttpFailureReason::ConnectionError);
	/** The origin mapping applied to a URL. */
	static FString ResolveUrl(const FString& Url);
};
