#pragma once

// Character classification and C-string helpers over TCHAR and ANSICHAR.

#include "HAL/Platform.h"
#include <type_traits>

namespace UE::Core::Private
{
	// Unicode-aware character classification, independent of the process locale.
	CORE_API uint32 ToUpperChar(uint32 Char);
	CORE_API uint32 ToLowerChar(uint32 Char);
	CORE_API bool IsUpperChar(uint32 Char);
	CORE_API bool IsLowerChar(uint32 Char);
	CORE_API bool IsAlphaChar(uint32 Char);
	CORE_API bool IsPunctChar(uint32 Char);
	CORE_API bool IsPrintChar(uint32 Char);
} // namespace UE::Core::Private

/** Character helpers for one character type. Case mapping and classes cover Unicode, whatever the locale. */
template <typename CharType> struct TChar
{
	static CharType ToUpper(CharType Char)
	{
		const uint32 Code = uint32(std::make_unsigned_t<CharType>(Char));
		if (Code < 0x80)
			return (Code >= 'a' && Code <= 'z') ? CharType(Code - 32) : Char;
		return sizeof(CharType) == 1 ? Char : CharType(UE::Core::Private::ToUpperChar(Code));
	}
	static CharType ToLower(CharType Char)
	{
		const uint32 Code = uint32(std::make_unsigned_t<CharType>(Char));
		if (Code < 0x80)
			return (Code >= 'A' && Code <= 'Z') ? CharType(Code + 32) : Char;
		return sizeof(CharType) == 1 ? Char : CharType(UE::Core::Private::ToLowerChar(Code));
	}
	static bool IsUpper(CharType Char) { return UE::Core::Private::IsUpperChar(Code(Char)); }
	static bool IsLower(CharType Char) { return UE::Core::Private::IsLowerChar(Code(Char)); }
	static bool IsAlpha(CharType Char) { return UE::Core::Private::IsAlphaChar(Code(Char)); }
	static bool IsDigit(CharType Char) { return Char >= '0' && Char <= '9'; }
	static bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	static bool IsHexDigit(CharType Char)
	{
		return IsDigit(Char) || (Char >= 'a' && Char <= 'f') || (Char >= 'A' && Char <= 'F');
	}
	static bool IsOctDigit(CharType Char) { return Char >= '0' && Char <= '7'; }
	static bool IsPunct(CharType Char) { return UE::Core::Private::IsPunctChar(Code(Char)); }
	static bool IsPrint(CharType Char) { return UE::Core::Private::IsPrintChar(Code(Char)); }
	/** Spaces, tabs, line breaks and the Unicode space characters. */
	static bool IsWhitespace(CharType Char)
	{
		const uint32 C = Code(Char);
		return C == ' ' || (C >= 0x09 && C <= 0x0D) ||
		       (sizeof(CharType) > 1 && (C == 0x85 || C == 0xA0 || C == 0x1680 || (C >= 0x2000 && C <= 0x200A) ||
		                                 C == 0x2028 || C == 0x2029 || C == 0x202F || C == 0x205F || C == 0x3000));
	}
	static bool IsLinebreak(CharType Char) { return Char == '\n' || Char == '\r' || Char == '\v' || Char == '\f'; }
	static bool IsUnderscore(CharType Char) { return Char == '_'; }
	static int32 ConvertCharDigitToInt(CharType Char) { return int32(Char) - '0'; }

private:
	static uint32 Code(CharType Char) { return uint32(std::make_unsigned_t<CharType>(Char)); }
};

using FChar = TChar<TCHAR>;
using FCharWide = TChar<WIDECHAR>;
using FCharAnsi = TChar<ANSICHAR>;

/** C-string functions for TCHAR strings. */
struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	/** Compares ignoring case. */
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	/** Finds a substring ignoring case. */
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR Char);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR Char);
	static TCHAR* Strcpy(TCHAR* Dest, SIZE_T DestCount, const TCHAR* Src);
	static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen);

	/** Parses the leading integer (leading white space and a sign allowed); 0 when there are no digits. */
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	/** Parses the leading floating-point number; 0 when there is none ("abc" reads 0). */
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	/** strtol-style parse in the given base; End receives the first character not used. */
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);
	static float Strtof(const TCHAR* Start, TCHAR** End);
	static double Strtod(const TCHAR* Start, TCHAR** End);
	/** "true", "yes", "on" (any case) or a non-zero number. */
	static bool ToBool(const TCHAR* String);
	/** An optional sign, at least one digit and at most one decimal point. */
	static bool IsNumeric(const TCHAR* String);
	/** Fills Dest (DestSize characters with terminator) from a printf-style format; returns the length or -1. */
	static int32 Sprintf(TCHAR* Dest, SIZE_T DestSize, const TCHAR* Format, ...);
};

/** C-string functions for ANSICHAR strings. */
struct CORE_API FCStringAnsi
{
	static int32 Strlen(const ANSICHAR* String);
	static int32 Strcmp(const ANSICHAR* A, const ANSICHAR* B);
	static int32 Stricmp(const ANSICHAR* A, const ANSICHAR* B);
	static int32 Atoi(const ANSICHAR* String);
	static double Atod(const ANSICHAR* String);
};

using FCStringWide = FCString;
