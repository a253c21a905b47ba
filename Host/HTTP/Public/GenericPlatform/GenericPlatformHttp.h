#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"

/** URL helpers of the HTTP module. */
struct HTTP_API FGenericPlatformHttp
{
	/**
	 * Percent-encodes the UTF-8 bytes of the text, keeping only A-Z a-z 0-9 - _ . ~ as they are;
	 * hex digits are upper case ("a+b/c=" gives "a%2Bb%2Fc%3D").
	 */
	static FString UrlEncode(const FString& UnencodedString);
	/**
	 * Decodes %XX sequences to bytes and reads the bytes as UTF-8; "+" becomes a space (the query-string
	 * convention). A "%" not followed by two hex digits is kept as it is.
	 */
	static FString UrlDecode(const FString& EncodedString);
};

/** The platform's HTTP helpers. */
using FPlatformHttp = FGenericPlatformHttp;
