#pragma once

// Host control of the HTTP module: origin mapping, the scripted transport and completion pumping.

#include "CoreMinimal.h"
#include "HttpFwd.h"
#include "Templates/Function.h"

/** One request as the transport saw it when it started. */
struct HTTP_API FHostHttpRecordedRequest
{
	/** Position in the order requests started (0 for the first since the transport was chosen). */
	int32 Index = 0;
	FString Verb;
	/** The URL as the caller set it, before origin mapping. */
	FString URL;
	/** Headers in the order set. */
	TArray<TPair<FString, FString>> Headers;
	/** The content bytes; for a streamed file, the file's bytes when the request started. */
	TArray<uint8> Body;
	/** The streamed file's path, when the content was streamed. */
	FString StreamedFile;
	/**
	 * The time-outs the request went out with, in seconds, its own or the module's: to connect, of
	 * silence once connected, and of the whole request (0: no bound).
	 */
	float ConnectionTimeout = 0.0f;
	float ActivityTimeout = 0.0f;
	float TotalTimeout = 0.0f;

	/** The value of a header, matched ignoring case; empty when absent. */
	FString GetHeader(const FString& Name) const;
	/** Whether a header was set. */
	bool HasHeader(const FString& Name) const;
	/** The body read as UTF-8. */
	FString GetBodyAsString() const;
};

/** A scripted answer: a reply with a status, headers and body, or no reply at all. */
struct HTTP_API FHostHttpScriptedReply
{
	/** False: the request completes not connected and without a response. */
	bool bConnected = true;
	int32 Code = 200;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;
	/**
	 * The URLs the exchange was redirected to, in order: the request's URL and each of these but the last
	 * answer RedirectCode, and the last gives this reply (its URL is the response's effective URL).
	 */
	TArray<FString> Redirects;
	/** The status of each redirect hop. */
	int32 RedirectCode = 302;

	/** A reply with a text body (UTF-8) and, when given, a "Content-Type" header. */
	static FHostHttpScriptedReply Text(int32 Code, const FString& Body, const FString& ContentType = FString());
	/** A JSON reply ("Content-Type: application/json"). */
	static FHostHttpScriptedReply Json(int32 Code, const FString& Body);
	/** A reply with raw bytes. */
	static FHostHttpScriptedReply Bytes(int32 Code, const TArray<uint8>& Body, const FString& ContentType = FString());
	/** No reply: not connected, null response. */
	static FHostHttpScriptedReply NoReply();
};

/**
 * Host's control of the HTTP module (never used by the plug-in). Requests normally go out over libcurl;
 * tests can map an origin to a local server, or switch to the scripted transport, which records every
 * request and answers only when told to (a request left waiting past its whole-request time-out, by
 * FHostClock's time, completes failed as TimedOut). Completions always arrive through FHostLoop::Pump.
 * Call these on the game thread; the origin mapping functions may be called from any thread.
 * FHostLoop::Reset discards completions already posted: reset HTTP with FHostHttp::Reset as well.
 */
class HTTP_API FHostHttp
{
public:
	/**
	 * Sends requests for an origin ("https://review.ostra.example") to another ("http://127.0.0.1:8080"),
	 * the way a resolver entry would; scheme and host compare ignoring case, the path and query are kept.
	 * Mapping applies to every redirect hop too.
	 */
	static void MapOrigin(const FString& FromOrigin, const FString& ToOrigin);
	/** Removes the mapping of an origin. */
	static void UnmapOrigin(const FString& FromOrigin);
	/** Removes every origin mapping. */
	static void ClearOriginMappings();
	/** The URL a request for Url really goes to (the origin mapping applied). */
	static FString ResolveUrl(const FString& Url);

	/** Switches to the scripted transport, forgetting earlier recordings and replies. */
	static void UseScriptedTransport();
	/** Switches back to libcurl. */
	static void UseRealTransport();
	/** Whether the scripted transport is in use. */
	static bool IsScripted();

	/** The requests the scripted transport has seen, in start order. */
	static TArray<FHostHttpRecordedRequest> GetRecordedRequests();
	/** How many requests the scripted transport has seen. */
	static int32 GetNumRecordedRequests();
	/** Indices of scripted requests still waiting for an answer, in start order. */
	static TArray<int32> GetPendingRequests();
	/**
	 * Answers the scripted request with that index; the completion runs at the next Pump.
	 * False when there is no such request waiting.
	 */
	static bool Reply(int32 Index, const FHostHttpScriptedReply& Reply);
	/**
	 * Answers each new scripted request from a script: when Script returns true, its reply is delivered at
	 * the next Pump; otherwise the request waits for Reply. An unbound function removes the script.
	 */
	static void SetScript(TFunction<bool(const FHostHttpRecordedRequest&, FHostHttpScriptedReply&)> Script);

	/** How many completions (of either transport) have run on the game thread so far. */
	static uint64 GetNumCompleted();
	/** How many requests have started and not yet completed. */
	static int32 GetNumInFlight();
	/** Pumps the editor loop until GetNumCompleted reaches Count; false after TimeoutSeconds of real time. */
	static bool PumpUntilCompleted(uint64 Count, double TimeoutSeconds = 10.0);
	/** Pumps until the scripted transport has seen Count requests; false on time-out. */
	static bool PumpUntilRecorded(int32 Count, double TimeoutSeconds = 10.0);

	/** Back to libcurl with no mappings, recordings or script; for test isolation. */
	static void Reset();
};
