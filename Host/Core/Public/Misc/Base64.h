#pragma once

// FBase64: base64 encoding with the standard alphabet and '=' padding, or the URL-safe alphabet.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** Which base64 alphabet to use. */
enum class EBase64Mode : uint8
{
	/** '+' and '/', padded with '='. */
	Standard,
	/** '-' and '_', padded with '='. */
	UrlSafe,
};

/** Base64 encoding and decoding. */
struct CORE_API FBase64
{
	/** Encodes bytes. */
	static FString Encode(const uint8* Source, uint32 Length, EBase64Mode Mode = EBase64Mode::Standard);
	static FString Encode(const TArray<uint8>& Source, EBase64Mode Mode = EBase64Mode::Standard);
	/** Encodes the UTF-8 bytes of a string. */
	static FString Encode(const FString& Source, EBase64Mode Mode = EBase64Mode::Standard);
	/** Decodes into bytes; false on characters outside the alphabet or a bad length. Padding is optional. */
	static bool Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode = EBase64Mode::Standard);
	/** Decodes UTF-8 text into a string. */
	static bool Decode(const FString& Source, FString& OutDest, EBase64Mode Mode = EBase64Mode::Standard);
	/** Encoded length of Length bytes, padding included. */
	static uint32 GetEncodedDataSize(uint32 Length) { return ((Length + 2) / 3) * 4; }
};
