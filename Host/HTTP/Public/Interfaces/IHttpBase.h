#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"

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
};
