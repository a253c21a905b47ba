// Cryptographically secure random bytes and the random secrets of the browser sign-in.

#pragma once

#include "CoreMinimal.h"

/** Secure random numbers from the platform's generator (OpenSSL). */
class OSTRAPLUGIN_API FOstraSecureRandom
{
public:
	FOstraSecureRandom() = delete;

	/** Count random bytes, or an empty array when Count is not positive or the generator fails. */
	static TArray<uint8> Bytes(int32 Count);

	/** 32 random bytes as unpadded base64url (43 characters), or empty when the generator fails. */
	static FString Secret();
};
