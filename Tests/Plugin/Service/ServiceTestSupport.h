// Small helpers shared by the service tests.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Host/HostTestPrinters.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

namespace OstraServiceTest
{
	/** Parses a JSON object that the test wrote; fails the test when it is not one. */
	inline TSharedPtr<FJsonObject> Parse(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object))
		    << FTCHARToUTF8(*Text).Get();
		return Object;
	}

	/** Exact, case-sensitive text equality with readable output. */
	inline ::testing::AssertionResult SameText(const FString& Actual, const FString& Expected)
	{
		if (Actual.Equals(Expected, ESearchCase::CaseSensitive))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure()
		       << "got \"" << FTCHARToUTF8(*Actual).Get() << "\", expected \"" << FTCHARToUTF8(*Expected).Get() << '"';
	}
} // namespace OstraServiceTest
