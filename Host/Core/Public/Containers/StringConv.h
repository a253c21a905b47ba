#pragma once

// Conversions between TCHAR strings (UTF-32 here) and UTF-8 / ANSI byte strings. A null source or a
// length below one converts to nothing.

#include "HAL/Platform.h"
#include <string>
#include <type_traits>

/** Encodes TCHAR text as UTF-8; Length() counts bytes without the terminator. */
class CORE_API FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source);
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLen);
	/** The terminated UTF-8 bytes. */
	const ANSICHAR* Get() const { return Buffer.c_str(); }
	/** Number of bytes, without the terminator. */
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::string Buffer;
};

/** Decodes UTF-8 into TCHAR text; invalid bytes become U+FFFD. Without a length it stops at the first NUL. */
class CORE_API FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source);
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen);
	explicit FUTF8ToTCHAR(const uint8* Source, int32 SourceLen)
	    : FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Source), SourceLen)
	{
	}
	const TCHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::wstring Buffer;
};

/** Narrows TCHAR text to one byte per character; characters above 0xFF become '?'. */
class CORE_API FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Source);
	FTCHARToANSI(const TCHAR* Source, int32 SourceLen);
	const ANSICHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::string Buffer;
};

/** Widens each byte to one TCHAR. */
class CORE_API FANSIToTCHAR
{
public:
	explicit FANSIToTCHAR(const ANSICHAR* Source);
	FANSIToTCHAR(const ANSICHAR* Source, int32 SourceLen);
	const TCHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::wstring Buffer;
};

/** A string that needs no conversion. */
template <typename CharType> class TStringPassthrough
{
public:
	explicit TStringPassthrough(const CharType* InSource) : Source(InSource), Len(-1) {}
	TStringPassthrough(const CharType* InSource, int32 InLen) : Source(InSource), Len(InLen) {}
	const CharType* Get() const { return Source; }
	int32 Length() const { return Len >= 0 ? Len : (Source ? int32(std::char_traits<CharType>::length(Source)) : 0); }

private:
	const CharType* Source;
	int32 Len;
};

/** Converts between character types: char is UTF-8, TCHAR is UTF-32. */
template <typename To, typename From> auto StringCast(const From* Str)
{
	if constexpr (std::is_same_v<To, From>)
		return TStringPassthrough<To>(Str);
	else if constexpr (std::is_same_v<To, ANSICHAR> && std::is_same_v<From, TCHAR>)
		return FTCHARToUTF8(Str);
	else if constexpr (std::is_same_v<To, TCHAR> && (std::is_same_v<From, ANSICHAR> || std::is_same_v<From, uint8>))
		return FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Str));
	else
		static_assert(std::is_same_v<To, From>, "Unsupported string conversion");
}

template <typename To, typename From> auto StringCast(const From* Str, int32 Len)
{
	if constexpr (std::is_same_v<To, From>)
		return TStringPassthrough<To>(Str, Len);
	else if constexpr (std::is_same_v<To, ANSICHAR> && std::is_same_v<From, TCHAR>)
		return FTCHARToUTF8(Str, Len);
	else if constexpr (std::is_same_v<To, TCHAR> && (std::is_same_v<From, ANSICHAR> || std::is_same_v<From, uint8>))
		return FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Str), Len);
	else
		static_assert(std::is_same_v<To, From>, "Unsupported string conversion");
}

#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get())
#define TCHAR_TO_ANSI(Str) (FTCHARToANSI((const TCHAR*)(Str)).Get())
#define ANSI_TO_TCHAR(Str) (FANSIToTCHAR((const ANSICHAR*)(Str)).Get())
