#pragma once

// FString: a growable string of TCHARs. Equality, ordering and hashing ignore case, as do the
// search helpers unless told otherwise.

#include "CoreTypes.h"
#include "Containers/AllowShrinking.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"
#include <string>
#include <type_traits>

/** A dynamically sized string of TCHARs. */
class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const TCHAR* Str) : Data(Str ? Str : L"") {}
	/** Widens each byte: for ASCII text. UTF-8 goes through UTF8_TO_TCHAR. */
	FString(const ANSICHAR* Str);
	FString(int32 Len, const TCHAR* Str) : Data(Str, Str ? Len : 0) {}
	FString(int32 Len, const ANSICHAR* Str);
	explicit FString(const std::wstring& Str) : Data(Str) {}
	explicit FString(std::wstring&& Str) : Data(std::move(Str)) {}
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;
	FString& operator=(const TCHAR* Str)
	{
		Data = Str ? Str : L"";
		return *this;
	}

	/** Builds a string from a pointer and a length. */
	static FString ConstructFromPtrSize(const TCHAR* Str, int32 Size) { return FString(Size, Str); }

	/** The characters, always terminated; never null. */
	const TCHAR* operator*() const { return Data.c_str(); }
	/** Number of characters, without terminator. */
	int32 Len() const { return int32(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		if (Slack == 0)
			Data.shrink_to_fit();
		else
			Data.reserve(Slack);
	}
	void Reset(int32 NewReservedSize = 0)
	{
		Data.clear();
		Data.reserve(NewReservedSize);
	}
	void Reserve(int32 CharacterCount) { Data.reserve(CharacterCount); }
	void Shrink() { Data.shrink_to_fit(); }
	TCHAR& operator[](int32 Index);
	const TCHAR& operator[](int32 Index) const;
	/** The underlying standard string; Host code only. */
	const std::wstring& GetStdString() const { return Data; }
	TCHAR* GetCharArrayData() { return Data.data(); }

	TCHAR* begin() { return Data.data(); }
	TCHAR* end() { return Data.data() + Data.size(); }
	const TCHAR* begin() const { return Data.data(); }
	const TCHAR* end() const { return Data.data() + Data.size(); }

	FString& Append(const TCHAR* Str, int32 Count)
	{
		Data.append(Str, Count);
		return *this;
	}
	FString& Append(const TCHAR* Str)
	{
		Data.append(Str ? Str : L"");
		return *this;
	}
	FString& Append(const FString& Str)
	{
		Data.append(Str.Data);
		return *this;
	}
	FString& AppendChar(TCHAR Char)
	{
		Data.push_back(Char);
		return *this;
	}
	/** Appends an integer in decimal. */
	void AppendInt(int32 Value);
	/** Appends a printf-style formatted text. */
	template <typename FmtType, typename... Types> FString& Appendf(const FmtType& Format, Types... Args)
	{
		return Append(Printf(Format, Args...));
	}
	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }
	/** Appends a path part, adding one '/' between them where needed. */
	FString& PathAppend(const TCHAR* Str, int32 StrLength);
	FString& operator/=(const FString& Str) { return PathAppend(*Str, Str.Len()); }
	FString& operator/=(const TCHAR* Str)
	{
		return PathAppend(Str, Str ? int32(std::char_traits<TCHAR>::length(Str)) : 0);
	}

	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Characters);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);
	void RemoveAt(int32 Index, int32 Count, EAllowShrinking) { RemoveAt(Index, Count); }
	void RemoveAt(int32 Index, EAllowShrinking) { RemoveAt(Index, 1); }
	/** Removes Prefix from the start if present; true when removed. */
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(FString(Prefix), SearchCase);
	}
	/** Removes Suffix from the end if present; true when removed. */
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(FString(Suffix), SearchCase);
	}

	/** Compares; negative, zero or positive. Case-sensitive unless told otherwise. */
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	/** Equality; case-sensitive unless told otherwise. */
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	/** Index of SubStr, or INDEX_NONE. StartPosition counts from the start either way. */
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	           ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	           ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	              ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	              ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	/** Finds the first occurrence of a character (case-sensitive). */
	bool FindChar(TCHAR Char, int32& OutIndex) const;
	/** Finds the last occurrence of a character (case-sensitive). */
	bool FindLastChar(TCHAR Char, int32& OutIndex) const;
	template <typename PredicateType> int32 FindLastCharByPredicate(PredicateType Pred, int32 Count) const
	{
		for (int32 Index = (Count < Len() ? Count : Len()) - 1; Index >= 0; --Index)
			if (Pred(Data[Index]))
				return Index;
		return INDEX_NONE;
	}
	template <typename PredicateType> int32 FindLastCharByPredicate(PredicateType Pred) const
	{
		return FindLastCharByPredicate(Pred, Len());
	}

	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*Prefix, SearchCase);
	}
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*Suffix, SearchCase);
	}

	/** The first Count characters (clamped). */
	FString Left(int32 Count) const;
	/** All but the last Count characters. */
	FString LeftChop(int32 Count) const;
	/** The last Count characters (clamped). */
	FString Right(int32 Count) const;
	/** All but the first Count characters. */
	FString RightChop(int32 Count) const;
	/** Count characters from Start (both clamped). */
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	void LeftInline(int32 Count) { *this = Left(Count); }
	void LeftInline(int32 Count, EAllowShrinking) { LeftInline(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void LeftChopInline(int32 Count, EAllowShrinking) { LeftChopInline(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void RightInline(int32 Count, EAllowShrinking) { RightInline(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void RightChopInline(int32 Count, EAllowShrinking) { RightChopInline(Count); }
	void MidInline(int32 Start, int32 Count = 0x7fffffff) { *this = Mid(Start, Count); }

	/** Copy without leading white space. */
	FString TrimStart() const&;
	/** Copy without trailing white space. */
	FString TrimEnd() const&;
	/** Copy without leading and trailing white space. */
	FString TrimStartAndEnd() const&;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();
	/** Copy without one pair of surrounding double quotes. */
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	/** Copy without trailing occurrences of a character. */
	FString TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved = nullptr) const;

	/**
	 * Splits at the first (or last) occurrence of InS; false and outputs untouched when absent.
	 * Either output may be null.
	 */
	bool Split(const FString& InS, FString* LeftS, FString* RightS,
	           ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
	           ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	/** Splits by Delimiter into OutArray (replacing its contents); empty parts are dropped when InCullEmpty. */
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool InCullEmpty = true) const;
	/** Splits at any of the delimiters. */
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims,
	                     bool InCullEmpty = true) const;
	/** Splits at white space, dropping empty parts. */
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool InCullEmpty = true) const;
	/** Splits at line breaks (CR, LF or CR LF). */
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool InCullEmpty = true) const;

	/** Copy with every From replaced by To, left to right, without rescanning inserted text. */
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const&;
	/** Replaces in place; returns the number of replacements. */
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ReplaceCharWithEscapedChar() const;
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	FString ToUpper() const&;
	FString ToLower() const&;
	void ToUpperInline();
	void ToLowerInline();
	/** Copy padded on the left with spaces to at least ChCount characters. */
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;
	FString Reverse() const;

	/** An optional sign, at least one digit and at most one decimal point. */
	bool IsNumeric() const { return FCString::IsNumeric(**this); }
	/** "true", "yes", "on" (any case) or a non-zero number. */
	bool ToBool() const { return FCString::ToBool(**this); }

	/** Formats like printf; %s takes a TCHAR string. The format is a TEXT("...") literal. */
	template <typename FmtType, typename... Types> static FString Printf(const FmtType& Format, Types... Args)
	{
		static_assert(UE::Core::Private::TIsTCharArray<FmtType>, "Formatting string must be a TCHAR array.");
		static_assert((UE::Core::Private::TIsValidFormatArg<Types> && ...),
		              "Printf arguments must be numbers, enums or pointers; pass an FString as *String");
		return PrintfImpl(Format, Args...);
	}
	static FString PrintfImpl(const TCHAR* Format, ...);

	/** Decimal text of a number. */
	static FString FromInt(int32 Num);
	/** A float as text with trailing zeros removed but at least MinFractionalDigits digits after the point. */
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	/** A one-character string. */
	static FString Chr(TCHAR Ch);
	/** NumCharacters copies of Char. */
	static FString ChrN(int32 NumCharacters, TCHAR Char);

	/** Joins the elements' text with a separator. */
	template <typename RangeType> static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
				Result += Separator;
			Result += Element;
			bFirst = false;
		}
		return Result;
	}

private:
	std::wstring Data;
};

/** Case-insensitive equality, as the engine's string keys and comparisons expect. */
CORE_API bool operator==(const FString& A, const FString& B);
CORE_API bool operator==(const FString& A, const TCHAR* B);
inline bool operator==(const TCHAR* A, const FString& B)
{
	return B == A;
}
inline bool operator!=(const FString& A, const FString& B)
{
	return !(A == B);
}
inline bool operator!=(const FString& A, const TCHAR* B)
{
	return !(A == B);
}
inline bool operator!=(const TCHAR* A, const FString& B)
{
	return !(B == A);
}
/** Case-insensitive ordering. */
CORE_API bool operator<(const FString& A, const FString& B);
inline bool operator>(const FString& A, const FString& B)
{
	return B < A;
}
inline bool operator<=(const FString& A, const FString& B)
{
	return !(B < A);
}
inline bool operator>=(const FString& A, const FString& B)
{
	return !(A < B);
}

inline FString operator+(const FString& A, const FString& B)
{
	return FString(A).Append(B);
}
inline FString operator+(FString&& A, const FString& B)
{
	return MoveTemp(A.Append(B));
}
inline FString operator+(const FString& A, const TCHAR* B)
{
	return FString(A).Append(B);
}
inline FString operator+(FString&& A, const TCHAR* B)
{
	return MoveTemp(A.Append(B));
}
inline FString operator+(const TCHAR* A, const FString& B)
{
	return FString(A).Append(B);
}
inline FString operator+(const FString& A, TCHAR B)
{
	return FString(A).AppendChar(B);
}
inline FString operator+(FString&& A, TCHAR B)
{
	return MoveTemp(A.AppendChar(B));
}

/** Path join with one '/' between the parts. */
inline FString operator/(const FString& A, const FString& B)
{
	return FString(A) /= B;
}
inline FString operator/(const FString& A, const TCHAR* B)
{
	return FString(A) /= B;
}
inline FString operator/(const TCHAR* A, const FString& B)
{
	return FString(A) /= B;
}

/** Case-insensitive hash, matching FString equality. */
CORE_API uint32 GetTypeHash(const FString& String);

/** Text forms of values. */
CORE_API FString LexToString(int8 Value);
CORE_API FString LexToString(int16 Value);
CORE_API FString LexToString(int32 Value);
CORE_API FString LexToString(int64 Value);
CORE_API FString LexToString(uint8 Value);
CORE_API FString LexToString(uint16 Value);
CORE_API FString LexToString(uint32 Value);
CORE_API FString LexToString(uint64 Value);
CORE_API FString LexToString(long Value);
CORE_API FString LexToString(unsigned long Value);
CORE_API FString LexToString(float Value);
CORE_API FString LexToString(double Value);
CORE_API FString LexToString(bool Value);
inline FString LexToString(const TCHAR* Value)
{
	return FString(Value);
}
inline const FString& LexToString(const FString& Value)
{
	return Value;
}
inline FString LexToString(FString&& Value)
{
	return MoveTemp(Value);
}
/** A float as text without trailing zeros. */
CORE_API FString LexToSanitizedString(double Value);

/** Parses values from text; unparsable text gives 0 / false. */
CORE_API void LexFromString(int8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(int64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint8& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint16& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint32& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(uint64& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(float& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(double& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(bool& OutValue, const TCHAR* Buffer);
CORE_API void LexFromString(FString& OutValue, const TCHAR* Buffer);
/** Parses a number; false when the text is not numeric. */
CORE_API bool LexTryParseString(int32& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(int64& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(float& OutValue, const TCHAR* Buffer);
CORE_API bool LexTryParseString(double& OutValue, const TCHAR* Buffer);
