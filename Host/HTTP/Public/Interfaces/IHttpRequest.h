#pragma once

#include "Delegates/DelegateCombinations.h"
#include "Interfaces/IHttpBase.h"
#include "Misc/Optional.h"
#include "Serialization/Archive.h"

/** Where a request is in its life. */
namespace EHttpRequestStatus
{
	enum Type
	{
		NotStarted,
		Processing,
		Failed,
		Succeeded,
	};

	/** Whether the request has ended, either way. */
	inline bool IsFinished(Type Status)
	{
		return Status == Failed || Status == Succeeded;
	}
} // namespace EHttpRequestStatus

/** Completion: the request, its response (null when none arrived) and whether the connection succeeded. */
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/,
                             bool /*bConnectedSuccessfully*/);

/**
 * A status line arrived: once for every response of the exchange, redirects included, on the game
 * thread and before the completion. The request's GetEffectiveURL is the URL that answered it.
 */
DECLARE_DELEGATE_TwoParams(FHttpRequestStatusCodeReceivedDelegate, FHttpRequestPtr /*Request*/, int32 /*StatusCode*/);

/**
 * One web request. Set it up, then ProcessRequest; the completion delegate runs exactly once, later,
 * on the game thread, also when the request fails or is cancelled. HTTP redirects are followed, up to
 * a few hops: never from https to plain http, and the credential headers ("Authorization", "Cookie",
 * "Proxy-Authorization") go only to the origin the request was made for. A 307 or 308 that would send
 * a body again to another origin is not followed: the request ends with that answer.
 */
class HTTP_API IHttpRequest : public IHttpBase
{
public:
	/** The verb; "GET" when none was set. */
	virtual FString GetVerb() const = 0;
	/** Sets the verb ("GET", "POST", "PUT", "PATCH", ...). */
	virtual void SetVerb(const FString& Verb) = 0;
	/** Sets the URL. */
	virtual void SetURL(const FString& URL) = 0;
	/** Sets the content bytes. */
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	/** Sets the content bytes, taking them over. */
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	/** Sets the content as the UTF-8 encoding of the text. */
	virtual void SetContentAsString(const FString& ContentString) = 0;
	/** Streams the content from a file when sent; false (content unchanged) when the file cannot be read. */
	virtual bool SetContentAsStreamedFile(const FString& Filename) = 0;
	/** Sets a header, replacing its value when already set; headers go out in the order first set. */
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	/** Appends to a header's value with ", ", or sets it when not yet set. */
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;
	/**
	 * Sends the body of the final response to Stream as it arrives (from another thread), instead of
	 * keeping it in the response, whose content then stays empty. When Stream raises its error flag the
	 * transfer stops there and the request fails, not connected. Set before ProcessRequest.
	 */
	virtual bool SetResponseBodyReceiveStream(TSharedRef<FArchive> Stream) = 0;
	/**
	 * Bounds the whole request, from ProcessRequest until it completes (connecting, every redirect hop,
	 * sending and receiving), overriding the module's HttpTotalTimeout. A request still running then
	 * completes failed, not connected, with the failure reason TimedOut. A value that is not a positive
	 * number of seconds leaves the module's bound in force. Set before ProcessRequest.
	 */
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	/** The whole-request time-out set on this request; unset when the module's applies. */
	virtual TOptional<float> GetTimeout() const = 0;
	/** Drops the request's own whole-request time-out: the module's HttpTotalTimeout applies again. */
	virtual void ClearTimeout() = 0;
	/**
	 * Seconds the request may go without sending or receiving anything once connected, overriding the
	 * module's HttpActivityTimeout; it restarts with every byte. The request then fails, not connected,
	 * with the failure reason ConnectionError. A value that is not a positive number of seconds leaves
	 * the module's in force. Set before ProcessRequest.
	 */
	virtual void SetActivityTimeout(float InTimeoutSecs) = 0;
	/** Starts the request; false when it cannot start (the completion still runs, failed). */
	virtual bool ProcessRequest() = 0;
	/** Cancels a request in flight; its completion runs, not connected. */
	virtual void CancelRequest() = 0;
	/** The completion delegate. */
	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	/** The delegate told of every status line, redirects included. */
	virtual FHttpRequestStatusCodeReceivedDelegate& OnStatusCodeReceived() = 0;
	/** Where the request is in its life. */
	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	/** The response once one arrived. */
	virtual const FHttpResponsePtr GetResponse() const = 0;
};
