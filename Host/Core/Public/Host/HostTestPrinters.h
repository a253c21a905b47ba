#pragma once

// Readable test output for Core types: GoogleTest finds these PrintTo overloads when a test
// includes this header. FString's == ignores case, so compare text exactly with
// EXPECT_STREQ(*Actual, TEXT("...")) or Equals(..., ESearchCase::CaseSensitive).

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"
#include <ostream>

inline void PrintTo(const FString& String, std::ostream* Stream)
{
	*Stream << '"' << FTCHARToUTF8(*String).Get() << '"';
}

inline void PrintTo(const FName& Name, std::ostream* Stream)
{
	*Stream << "FName(" << FTCHARToUTF8(*Name.ToString()).Get() << ')';
}

inline void PrintTo(const FText& Text, std::ostream* Stream)
{
	*Stream << "FText(\"" << FTCHARToUTF8(*Text.ToString()).Get() << "\")";
}
