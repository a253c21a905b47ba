// Percent-encoding of URL parts: query values, path segments and the browser's redirect query.

#pragma once

#include "CoreMinimal.h"

/** Percent-encoding and decoding of the texts the plug-in puts into URLs or reads back from them. */
class OSTRAPLUGIN_API FOstraUrlEncoding
{
public:
	FOstraUrlEncoding() = delete;

	/** Every UTF-8 byte but A-Z, a-z, 0-9, "-", "_", "." and "~" as %XX (upper-case hex). */
	static FString Encode(const FString& Text);

	/** %XX sequences as UTF-8 bytes and "+" as a space; a malformed "%" stays as it is. */
	static FString Decode(const FString& Text);

	/** One path segment: encoded, and "." or ".." written as %2E so no URL handling can fold them away. */
	static FString PathSegment(const FString& Text);
};
