#pragma once

// Layout of the pretty JSON writer: CR LF line ends, one tab per level, a blank after each colon.

#include "CoreMinimal.h"

/** Pretty layout: members and elements one per line. */
template <class CharType = TCHAR> struct TPrettyJsonPrintPolicy
{
	/** Ends a line (CR LF on every platform, so files are the same everywhere). */
	static void WriteLineTerminator(FString& Out) { Out += TEXT("\r\n"); }
	/** Indents by Count tabs. */
	static void WriteTabs(FString& Out, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out += TEXT('\t');
		}
	}
	/** The blank after a key's colon. */
	static void WriteSpace(FString& Out) { Out += TEXT(' '); }
};
