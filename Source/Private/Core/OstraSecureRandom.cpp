#include "OstraSecureRandom.h"

#include <openssl/rand.h>

namespace
{
	/** Unpadded base64url, the form the sign-in secrets travel in. */
	FString EncodeBase64Url(const TArray<uint8>& Data)
	{
		static const TCHAR Alphabet[] = TEXT("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
		FString Out;
		int32 i = 0;
		for (; i + 2 < Data.Num(); i += 3)
		{
			const uint32 Triple = (uint32(Data[i]) << 16) | (uint32(Data[i + 1]) << 8) | Data[i + 2];
			Out.AppendChar(Alphabet[(Triple >> 18) & 63]);
			Out.AppendChar(Alphabet[(Triple >> 12) & 63]);
			Out.AppendChar(Alphabet[(Triple >> 6) & 63]);
			Out.AppendChar(Alphabet[Triple & 63]);
		}
		const int32 Rest = Data.Num() - i;
		if (Rest > 0)
		{
			const uint32 Triple = (uint32(Data[i]) << 16) | (Rest == 2 ? uint32(Data[i + 1]) << 8 : 0u);
			Out.AppendChar(Alphabet[(Triple >> 18) & 63]);
			Out.AppendChar(Alphabet[(Triple >> 12) & 63]);
			if (Rest == 2)
			{
				Out.AppendChar(Alphabet[(Triple >> 6) & 63]);
			}
		}
		return Out;
	}
} // namespace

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
	return EncodeBase64Url(Random);
}
