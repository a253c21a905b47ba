#pragma once

// Character comparison shared by the string search and edit functions.

#include "Containers/UnrealString.h"

#include <string>

namespace UE::Core::Private
{
	inline bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	/** Whether SubStr (SubLen characters) occurs in Data at Index. */
	inline bool MatchAt(const std::wstring& Data, int32 Index, const TCHAR* SubStr, int32 SubLen,
	                    ESearchCase::Type SearchCase)
	{
		for (int32 Offset = 0; Offset < SubLen; ++Offset)
			if (!CharsEqual(Data[Index + Offset], SubStr[Offset], SearchCase))
				return false;
		return true;
	}
} // namespace UE::Core::Private
