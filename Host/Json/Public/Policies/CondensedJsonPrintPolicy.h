#pragma once

// Layout of the condensed JSON writer: no white space at all.

#include "CoreMinimal.h"

/** Condensed layout: everything on one line without blanks. */
template <class CharType = TCHAR> struct TCondensedJsonPrintPolicy
{
	static void WriteLineTerminator(FString& Out) {}
	static void WriteTabs(FString& Out, int32 Count) {}
	static void WriteSpace(FString& Out) {}
};
