/*
 * Searches, splits and replaces text within FString. Characters are compared through MatchAt, so
 * each search can honour case or ignore it. Find serves Split, and the ParseIntoArray overloads
 * all come down to one scan that tries each delimiter at each position. Splitting and parsing read
 * from a copy of the text, so an output may be the string itself.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringCompare.h"

#include <cwchar>

using UE::Core::Private::CharsEqual;
using UE::Core::Private::MatchAt;

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir,
                    int32 StartPosition) const
{
	if (!SubStr)
		return INDEX_NONE;
	const int32 SubLen = FCString::Strlen(SubStr);
	if (SearchDir == ESearchDir::FromStart)
	{
		// A negative start is treated as 0. An empty SubStr matches at First whenever First is
		// within the string.
		const int32 First = StartPosition == INDEX_NONE ? 0 : std::max(StartPosition, 0);
		for (int32 Index = First; Index + SubLen <= Len(); ++Index)
			if (MatchAt(Data, Index, SubStr, SubLen, SearchCase))
				return Index;
		return INDEX_NONE;
	}
	// From the end, a match must end at or before StartPosition.
	const int32 End = (StartPosition == INDEX_NONE || StartPosition > Len()) ? Len() : StartPosition;
	// For "abcabc", "bc" and StartPosition 4, End is 4 and the scan starts at 2, so it finds the
	// match at 1; the match at 4 would end past End.
	for (int32 Index = End - SubLen; Index >= 0; --Index)
		if (MatchAt(Data, Index, SubStr, SubLen, SearchCase))
			return Index;
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
	const size_t Pos = Data.find(Char);
	OutIndex = Pos == std::wstring::npos ? INDEX_NONE : int32(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
	const size_t Pos = Data.rfind(Char);
	OutIndex = Pos == std::wstring::npos ? INDEX_NONE : int32(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	// An empty prefix never matches, and neither does one longer than the string.
	return PrefixLen > 0 && PrefixLen <= Len() && MatchAt(Data, 0, Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Len() && MatchAt(Data, Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
                    ESearchDir::Type SearchDir) const
{
	const int32 Pos = Find(InS, SearchCase, SearchDir);
	// InS must be non-empty, because Find reports an empty needle at the start or the end.
	if (Pos == INDEX_NONE || InS.IsEmpty())
		return false;
	// Work from a copy: an output may alias this string.
	const FString Source(*this);
	if (LeftS)
		*LeftS = Source.Left(Pos);
	// The right part starts after the separator: "a=b=c" split on "=" gives "a" and "b=c" from the
	// start, and "a=b" and "c" from the end.
	if (RightS)
		*RightS = Source.Mid(Pos + InS.Len());
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool InCullEmpty) const
{
	return ParseIntoArray(OutArray, &Delimiter, 1, InCullEmpty);
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims,
                              bool InCullEmpty) const
{
	const std::wstring Source = Data; // OutArray may hold this string.
	OutArray.Reset();
	if (Source.empty())
		return 0;
	size_t PieceStart = 0;
	size_t Index = 0;
	while (Index < Source.size())
	{
		int32 MatchLen = 0;
		// Delimiters are tried in order and the first match wins, so "\r\n", listed before "\n"
		// and "\r", counts as one line break. Matching here is always case-sensitive.
		for (int32 Delim = 0; Delim < NumDelims; ++Delim)
		{
			const size_t DelimLen = DelimArray[Delim] ? std::wcslen(DelimArray[Delim]) : 0;
			if (DelimLen > 0 && Source.compare(Index, DelimLen, DelimArray[Delim]) == 0)
			{
				MatchLen = int32(DelimLen);
				break;
			}
		}
		if (MatchLen > 0)
		{
			// With culling off, each delimiter closes a piece even when it is empty: "a,,b" on ","
			// gives "a", "", "b", or "a", "b" when culled.
			if (!InCullEmpty || Index > PieceStart)
				OutArray.Emplace(Source.substr(PieceStart, Index - PieceStart));
			Index += MatchLen;
			PieceStart = Index;
		}
		else
		{
			++Index;
		}
	}
	// The text after the last delimiter is a piece too unless it is empty and culled, so "a,"
	// gives "a" and "" without culling.
	if (!InCullEmpty || PieceStart < Source.size())
		OutArray.Emplace(Source.substr(PieceStart));
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool InCullEmpty) const
{
	const TCHAR* Delims[] = {L" ", L"\t", L"\r", L"\n", ExtraDelim};
	// ExtraDelim joins the list only when it is non-null and non-empty.
	return ParseIntoArray(OutArray, Delims, ExtraDelim && *ExtraDelim ? 5 : 4, InCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool InCullEmpty) const
{
	const TCHAR* Delims[] = {L"\r\n", L"\n", L"\r"};
	return ParseIntoArray(OutArray, Delims, 3, InCullEmpty);
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const&
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	if (FromLen == 0 || Data.empty())
		return 0;
	const std::wstring Replacement = To ? To : L"";
	std::wstring Out;
	Out.reserve(Data.size());
	int32 Count = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		// Matches are found left to right without overlap, and inserted text is not searched
		// again: "aaa" with "aa" replaced by "b" gives "ba" and returns 1.
		if (Index + FromLen <= Len() && MatchAt(Data, Index, From, FromLen, SearchCase))
		{
			Out += Replacement;
			Index += FromLen;
			++Count;
		}
		else
		{
			Out.push_back(Data[Index++]);
		}
	}
	Data = std::move(Out);
	return Count;
}

FString FString::ReplaceCharWithEscapedChar() const
{
	FString Result;
	for (TCHAR Char : Data)
	{
		// Each character is escaped on its own, so a backslash becomes two and never combines with
		// what follows.
		switch (Char)
		{
		case L'\\':
			Result += L"\\\\";
			break;
		case L'\n':
			Result += L"\\n";
			break;
		case L'\r':
			Result += L"\\r";
			break;
		case L'\t':
			Result += L"\\t";
			break;
		case L'"':
			Result += L"\\\"";
			break;
		case L'\'':
			Result += L"\\'";
			break;
		default:
			Result.AppendChar(Char);
			break;
		}
	}
	return Result;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
	// When case is ignored, both cases of From become To exactly as given.
	for (TCHAR& Char : Data)
		if (CharsEqual(Char, From, SearchCase))
			Char = To;
}
