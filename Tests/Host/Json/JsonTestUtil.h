/*
 * Helpers let the JSON tests parse text into an object, write an object back as pretty or
 * condensed text, and narrow strings so gtest can print them in failure messages.
 */
#pragma once

// Small helpers shared by the JSON tests.

#include "CoreMinimal.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <string>

namespace JsonTest
{
	/** Narrow copy of a string for readable test failures. */
	inline std::string Narrow(const FString& Text)
	{
		std::string Out;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR C = (*Text)[Index];
			// Characters outside ASCII become question marks, so failure output stays printable
			// but is not a faithful copy of the text.
			Out += C < 0x80 ? char(C) : '?';
		}
		return Out;
	}

	inline FString Pretty(const TSharedRef<FJsonObject>& Object)
	{
		FString Out;
		const auto Writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Out, 0);
		FJsonSerializer::Serialize(Object, Writer);
		Writer->Close();
		return Out;
	}

	inline FString Condensed(const TSharedRef<FJsonObject>& Object)
	{
		FString Out;
		const auto Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out, 0);
		FJsonSerializer::Serialize(Object, Writer);
		Writer->Close();
		return Out;
	}

	inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
	{
		TSharedPtr<FJsonObject> Object;
		// The result of Deserialize is dropped: a failed parse leaves Object null, so callers
		// check IsValid on the returned pointer instead of a flag.
		FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object);
		return Object;
	}
} // namespace JsonTest
