// The binding with a library whose every call fails and which gives no failure text.

#include "Core/OstraLib.h"
#include "OstraLibTestSupport.h"

#include <gtest/gtest.h>

using namespace OstraLibTest;

TEST(OstraLibFailing, AFailureWithoutTextEndsWithTheColonAndBlank)
{
	EXPECT_TRUE(FOstraLib::IsAvailable());
	FString Hash(TEXT("previous"));
	FString Error;
	EXPECT_FALSE(FOstraLib::ContentHashFile(TEXT("/dev/null"), Hash, Error));
	EXPECT_EQ(Error, TEXT("ostra-lib error 6: "));
	EXPECT_EQ(Hash, TEXT("previous"));

	uint32 Node = 7;
	EXPECT_FALSE(FOstraLib::CryptomatteNode(TEXT("Cube"), Node, Error));
	EXPECT_EQ(Error, TEXT("ostra-lib error 6: "));
}

TEST(OstraLibFailing, UuidFallsBackWithAWarning)
{
	FHostLogCapture Capture;
	const FString Uuid = FOstraLib::NewUuid();
	EXPECT_TRUE(IsUuidV4(Uuid)) << *Uuid;
	EXPECT_EQ(Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning),
	          TArray<FString>{TEXT("Ostra Lib: ostra-lib error 6: , falling back to the Unreal UUID")});
}
