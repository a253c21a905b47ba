#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"

/** Why a request ended failed; None while it has not failed. */
enum class EHttpFailureReason : uint8
{
	None = 0,
	/** It could not connect, lost its connection, or went silent past its activity time-out once connected. */
	ConnectionError,
	/** CancelRequest ended it. */
	Cancelled,
	/** It did not complete within its whole-request time-out (IHttpRequest::SetTimeout). */
	TimedOut,
	Other,
};

/** The reason's name, for logs. */
HTTP_API const TCHAR* LexToString(EHttpFailureReason Reason);

/** What requests and responses share: the URL, headers and content. */
class HTTP_API IHttpBase
{
public:
	virtual ~IHttpBase() = default;

	/** The URL as the caller set it (a response gives its request's URL). */
	virtual FString GetURL() const = 0;
	/**
	 * The URL the exchange ended at after redirects (the same as GetURL when none was followed). On a
	 * request in flight it is the URL of the hop now being answered.
	 */
	virtual const FString& GetEffectiveURL() const = 0;
	/** The value of a header, matched ignoring case; empty when absent. */
	virtual FString GetHeader(const FString& HeaderName) const = 0;
	/** Every header as "Name: Value", in order. */
	virtual TArray<FString> GetAllHeaders() const = 0;
	/** The "Content-Type" header. */
	virtual FString GetContentType() const = 0;
	/** The content size in bytes. */
	virtual uint64 GetContentLength() const = 0;
	/** The content bytes. */
	virtual const TArray<uint8>& GetContent() const = 0;
	/** Why the request failed once its status is Failed; None otherwise. */
	virtual EHttpFailureReason GetFailureReason() const = 0;
};
