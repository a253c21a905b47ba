// Secure random bytes and sign-in secrets, with a working and a failing generator.

#include "Core/OstraSecureRandom.h"
#include "OstraLibTestSupport.h"

#include <gtest/gtest.h>

using namespace OstraLibTest;

TEST(OstraSecureRandom, GivesTheBytesAskedFor)
{
	FHostLogCapture Capture;
	EXPECT_EQ(FOstraSecureRandom::Bytes(0).Num(), 0);
	EXPECT_EQ(FOstraSecureRandom::Bytes(-1).Num(), 0);
	EXPECT_EQ(Capture.Count(), 0);
	EXPECT_EQ(FOstraSecureRandom::Bytes(16).Num(), 16);
	EXPECT_NE(FOstraSecureRandom::Bytes(32), FOstraSecureRandom::Bytes(32));
}

TEST(OstraSecureRandom, SecretsAreUnpaddedBase64Url)
{
	for (int32 i = 0; i < 20; ++i)
	{
		const FString Secret = FOstraSecureRandom::Secret();
		ASSERT_EQ(Secret.Len(), 43);
		for (const TCHAR C : Secret)
		{
			const bool bAllowed =
			    (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '_';
			EXPECT_TRUE(bAllowed) << *Secret;
		}
	}
	EXPECT_NE(FOstraSecureRandom::Secret(), FOstraSecureRandom::Secret());
}

TEST(OstraSecureRandom, AFailingGeneratorGivesNothingAndSaysSo)
{
	FHostLogCapture Capture;
	SetRandomGeneratorFails(true);
	const TArray<uint8> Bytes = FOstraSecureRandom::Bytes(16);
	const FString Secret = FOstraSecureRandom::Secret();
	SetRandomGeneratorFails(false);
	EXPECT_EQ(Bytes.Num(), 0);
	EXPECT_TRUE(Secret.IsEmpty());
	const TArray<FString> Errors = Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Error);
	ASSERT_EQ(Errors.Num(), 2);
	EXPECT_EQ(Errors[0], TEXT("Ostra: the platform random number generator is unavailable; refusing to sign in."));
}
