#include "Core/OstraSecureRandom.h"

#include "Core/OstraAuthFlow.h"

// OpenSSL declares a type UI, a name the engine's object macros already hold: renamed while its headers are read.
#define UI UI_ST
THIRD_PARTY_INCLUDES_START
#include <openssl/rand.h>
THIRD_PARTY_INCLUDES_END
#undef UI

TArray<uint8> FOstraSecureRandom::Bytes(int32 Count)
{
	TArray<uint8> Out;
	if (Count <= 0)
	{
		return Out;
	}
	Out.SetNumUninitialized(Count);
	if (RAND_bytes(Out.GetData(), Count) != 1)
	{
		UE_LOG(LogTemp, Error,
		       TEXT("Ostra: the platform random number generator is unavailable; refusing to sign in."));
		Out.Empty();
	}
	return Out;
}

FString FOstraSecureRandom::Secret()
{
	const TArray<uint8> Random = Bytes(32);
	if (Random.Num() == 0)
	{
		return FString();
	}
	return FOstraAuthFlow::Base64Url(Random);
}
