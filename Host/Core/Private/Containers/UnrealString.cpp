/*
 * Implements FString construction, slicing, trimming, case change, padding, formatting and
 * comparison over its std::wstring Data. Each copying variant builds a copy and runs the matching
 * Inline method, so every behaviour lives in one place. Slicing functions clamp their counts to
 * the string instead of failing, while indexing and insertion check their bounds. Equality,
 * ordering and hashing all ignore case, so strings that differ only in case compare and hash
 * alike.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringCompare.h"
#include "Misc/HostPrintf.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

using UE::Core::Private::MatchAt;

FString::FString(const ANSICHAR* Str)
{
	// Each byte is widened through unsigned char, so bytes 0x80 to 0xFF map to the same code
	// points instead of sign-extending.
	if (Str)
		for (; *Str; ++Str)
			Data.push_back(TCHAR(static_cast<unsigned char>(*Str)));
}

FString::FString(int32 Len, const ANSICHAR* Str)
{
	// Copies exactly Len bytes, embedded zeros included; a Len of zero or less gives an empty
	// string.
	if (Str)
		for (int32 Index = 0; Index < Len; ++Index)
			Data.push_back(TCHAR(static_cast<unsigned char>(Str[Index])));
}

TCHAR& FString::operator[](int32 Index)
{
	checkf(Index >= 0 && Index < Len(), TEXT("String index out of bounds: Index %d from a string with a length of %d"),
	       Index, Len());
	return Data.data()[Index];
}

const TCHAR& FString::operator[](int32 Index) const
{
	checkf(Index >= 0 && Index < Len(), TEXT("String index out of bounds: Index %d from a string with a length of %d"),
	       Index, Len());
	return Data.c_str()[Index];
}

void FString::AppendInt(int32 Value)
{
	Data += std::to_wstring(Value);
}

FString& FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	// A '/' is added only between a non-empty path that does not end in a separator and text that
	// does not start with '/': "A" + "B", "A/" + "B" and "A" + "/B" all give "A/B", while "A" + ""
	// gives "A/".
	if (!Data.empty() && Data.back() != L'/' && Data.back() != L'\\' && !(StrLength > 0 && Str[0] == L'/'))
		Data.push_back(L'/');
	if (Str && StrLength > 0)
		Data.append(Str, StrLength);
	return *this;
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(Data.begin() + Index, Character);
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(size_t(Index), Characters.Data);
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	check(Index >= 0 && Count >= 0 && Index + Count <= Len());
	Data.erase(size_t(Index), size_t(Count));
	(void)bAllowShrinking;
}

bool FString::RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase)
{
	// An empty prefix never counts as removed, and StartsWith rejects it too.
	if (Prefix.IsEmpty() || !StartsWith(Prefix, SearchCase))
		return false;
	Data.erase(0, Prefix.Data.size());
	return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase)
{
	if (Suffix.IsEmpty() || !EndsWith(Suffix, SearchCase))
		return false;
	Data.erase(Data.size() - Suffix.Data.size());
	return true;
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other)
	                                                : FCString::Stricmp(**this, *Other);
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	// The size check comes first, so MatchAt never reads past Other's characters.
	if (Data.size() != Other.Data.size())
		return false;
	if (SearchCase == ESearchCase::CaseSensitive)
		return Data == Other.Data;
	return MatchAt(Data, 0, Other.Data.c_str(), Len(), ESearchCase::IgnoreCase);
}

FString FString::Left(int32 Count) const
{
	return FString(Data.substr(0, size_t(std::clamp(Count, 0, Len()))));
}

FString FString::LeftChop(int32 Count) const
{
	// A Count beyond Len gives an empty string; a negative Count is clamped so the whole string is
	// kept.
	return FString(Data.substr(0, size_t(std::clamp(Len() - Count, 0, Len()))));
}

FString FString::Right(int32 Count) const
{
	const int32 Keep = std::clamp(Count, 0, Len());
	return FString(Data.substr(size_t(Len() - Keep)));
}

FString FString::RightChop(int32 Count) const
{
	const int32 Skip = std::clamp(Count, 0, Len());
	return FString(Data.substr(size_t(Skip)));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0)
		return FString();
	// Bounds are widened to int64 so Start + Count cannot overflow: Mid(2, INT32_MAX) on "abcdef"
	// is "cdef", and Mid(-2, 3) clamps First to 0 but keeps Last at 1, giving "a".
	int64 First = Start;
	int64 Last = int64(Start) + int64(Count);
	First = std::clamp<int64>(First, 0, Len());
	Last = std::clamp<int64>(Last, First, Len());
	return FString(Data.substr(size_t(First), size_t(Last - First)));
}

FString FString::TrimStart() const&
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const&
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

FString FString::TrimStartAndEnd() const&
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

void FString::TrimStartInline()
{
	size_t First = 0;
	while (First < Data.size() && FChar::IsWhitespace(Data[First]))
		++First;
	Data.erase(0, First);
}

void FString::TrimEndInline()
{
	size_t End = Data.size();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
		--End;
	Data.erase(End);
}

void FString::TrimStartAndEndInline()
{
	TrimEndInline();
	TrimStartInline();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	// A lone '"' is not trimmed, because both ends must be quotes and the length must be at least
	// 2.
	const bool bQuoted = Len() >= 2 && Data.front() == L'"' && Data.back() == L'"';
	if (bQuotesRemoved)
		*bQuotesRemoved = bQuoted;
	return bQuoted ? Mid(1, Len() - 2) : *this;
}

FString FString::TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved) const
{
	FString Result(*this);
	bool bRemoved = false;
	// Only trailing copies are removed, however many there are: "a//" trimmed of '/' gives "a".
	while (!Result.Data.empty() && Result.Data.back() == CharacterToTrim)
	{
		Result.Data.pop_back();
		bRemoved = true;
	}
	if (bCharRemoved)
		*bCharRemoved = bRemoved;
	return Result;
}

FString FString::ToUpper() const&
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const&
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : Data)
		Char = FChar::ToUpper(Char);
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : Data)
		Char = FChar::ToLower(Char);
}

FString FString::LeftPad(int32 ChCount) const
{
	// A ChCount at or below Len returns the string unchanged; it is never cut.
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? ChrN(Pad, L' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? *this + ChrN(Pad, L' ') : *this;
}

FString FString::Reverse() const
{
	return FString(std::wstring(Data.rbegin(), Data.rend()));
}

FString FString::PrintfImpl(const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	std::wstring Result = UE::Core::Private::HostVFormat(Format, Args);
	va_end(Args);
	return FString(std::move(Result));
}

FString FString::FromInt(int32 Num)
{
	return FString(std::to_wstring(Num));
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	if (InFloat == 0.0)
		InFloat = 0.0; // drop the sign of negative zero
	// %f always gives six fractional digits, which are then trimmed: 1.5 prints "1.500000" and
	// becomes "1.5", and 2.0 becomes "2", or "2.0" when one fractional digit is requested.
	FString Text = Printf(TEXT("%f"), InFloat);
	// Text that IsNumeric rejects is returned as printed.
	if (!Text.IsNumeric())
		return Text;
	int32 DotIndex = INDEX_NONE;
	Text.FindChar(L'.', DotIndex);
	if (DotIndex != INDEX_NONE)
	{
		int32 End = Text.Len();
		while (End > DotIndex + 1 && Text.Data[End - 1] == L'0')
			--End;
		// When every fractional digit is zero the dot goes too, leaving the integer form.
		if (End == DotIndex + 1)
			End = DotIndex;
		Text.Data.erase(End);
	}
	if (InMinFractionalDigits > 0)
	{
		if (!Text.FindChar(L'.', DotIndex))
		{
			DotIndex = Text.Len();
			Text.AppendChar(L'.');
		}
		const int32 Digits = Text.Len() - DotIndex - 1;
		for (int32 Index = Digits; Index < InMinFractionalDigits; ++Index)
			Text.AppendChar(L'0');
	}
	return Text;
}

FString FString::Chr(TCHAR Ch)
{
	return FString(std::wstring(1, Ch));
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
	return FString(std::wstring(size_t(std::max(NumCharacters, 0)), Char));
}

bool operator==(const FString& A, const FString& B)
{
	return A.Equals(B, ESearchCase::IgnoreCase);
}

bool operator==(const FString& A, const TCHAR* B)
{
	// A null pointer compares as the empty string, and the comparison ignores case.
	return FCString::Stricmp(*A, B ? B : L"") == 0;
}

bool operator<(const FString& A, const FString& B)
{
	return FCString::Stricmp(*A, *B) < 0;
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over lower-cased characters, so strings equal ignoring case hash alike.
	uint32 Hash = 2166136261u;
	for (TCHAR Char : String)
	{
		// Each character is fed in as four bytes, lowest first, whatever the width of TCHAR.
		const uint32 Lower = uint32(FChar::ToLower(Char));
		for (int32 Byte = 0; Byte < 4; ++Byte)
		{
			Hash ^= (Lower >> (Byte * 8)) & 0xFF;
			Hash *= 16777619u;
		}
	}
	return Hash;
}
