#include "Misc/CString.h"
#include "Misc/HostPrintf.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>

int32 FCString::Strlen(const TCHAR* String)
{
	return String ? int32(std::wcslen(String)) : 0;
}

namespace
{
	// Ordering key of a character that matches comparing UTF-16 code units, as on platforms where
	// TCHAR is 16 bits: characters above U+FFFF (surrogate pairs there) sort between U+D7FF and U+E000.
	uint32 Utf16OrderKey(TCHAR Char)
	{
		const uint32 Code = uint32(Char);
		if (Code > 0xFFFF)
			return 0xD800 + ((Code - 0x10000) >> 10);
		return Code;
	}

	int32 CompareChars(TCHAR A, TCHAR B)
	{
		if (A == B)
			return 0;
		const uint32 KeyA = Utf16OrderKey(A);
		const uint32 KeyB = Utf16OrderKey(B);
		if (KeyA != KeyB)
			return KeyA < KeyB ? -1 : 1;
		// Same high surrogate: the low surrogates decide, in code point order.
		return uint32(A) < uint32(B) ? -1 : 1;
	}
} // namespace

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	return Strncmp(A, B, SIZE_T(-1));
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		if (const int32 Result = CompareChars(A[Index], B[Index]))
			return Result;
		if (A[Index] == 0)
			return 0;
	}
	return 0;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	return Strnicmp(A, B, SIZE_T(-1));
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		const TCHAR CA = FChar::ToLower(A[Index]);
		const TCHAR CB = FChar::ToLower(B[Index]);
		if (const int32 Result = CompareChars(CA, CB))
			return Result;
		if (CA == 0)
			return 0;
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	return std::wcsstr(String, Find);
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	if (!String || !Find)
		return nullptr;
	const int32 FindLen = Strlen(Find);
	for (const TCHAR* P = String; *P; ++P)
		if (Strnicmp(P, Find, FindLen) == 0)
			return P;
	return FindLen == 0 ? String : nullptr;
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR Char)
{
	return std::wcschr(String, Char);
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR Char)
{
	return std::wcsrchr(String, Char);
}

TCHAR* FCString::Strcpy(TCHAR* Dest, SIZE_T DestCount, const TCHAR* Src)
{
	if (DestCount == 0)
		return Dest;
	std::wcsncpy(Dest, Src, DestCount - 1);
	Dest[DestCount - 1] = 0;
	return Dest;
}

TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen)
{
	return Strcpy(Dest, SIZE_T(MaxLen), Src);
}

int32 FCString::Atoi(const TCHAR* String)
{
	return int32(Atoi64(String));
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return String ? std::wcstoll(String, nullptr, 10) : 0;
}

float FCString::Atof(const TCHAR* String)
{
	return float(Atod(String));
}

double FCString::Atod(const TCHAR* String)
{
	return String ? std::wcstod(String, nullptr) : 0.0;
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return int32(std::wcstol(Start, End, Base));
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return std::wcstoll(Start, End, Base);
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return std::wcstoull(Start, End, Base);
}

float FCString::Strtof(const TCHAR* Start, TCHAR** End)
{
	return std::wcstof(Start, End);
}

double FCString::Strtod(const TCHAR* Start, TCHAR** End)
{
	return std::wcstod(Start, End);
}

bool FCString::ToBool(const TCHAR* String)
{
	if (!String)
		return false;
	if (Stricmp(String, L"true") == 0 || Stricmp(String, L"yes") == 0 || Stricmp(String, L"on") == 0)
		return true;
	return Atoi(String) != 0;
}

bool FCString::IsNumeric(const TCHAR* String)
{
	if (!String || !*String)
		return false;
	if (*String == L'-' || *String == L'+')
		++String;
	bool bHasDot = false;
	bool bHasDigit = false;
	for (; *String; ++String)
	{
		if (*String == L'.')
		{
			if (bHasDot)
				return false;
			bHasDot = true;
		}
		else if (FChar::IsDigit(*String))
		{
			bHasDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bHasDigit;
}

int32 FCString::Sprintf(TCHAR* Dest, SIZE_T DestSize, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::wstring Text = UE::Core::Private::HostVFormat(Format, Args);
	va_end(Args);
	if (DestSize == 0)
		return -1;
	Strcpy(Dest, DestSize, Text.c_str());
	return Text.size() < DestSize ? int32(Text.size()) : -1;
}

int32 FCStringAnsi::Strlen(const ANSICHAR* String)
{
	return String ? int32(std::strlen(String)) : 0;
}

int32 FCStringAnsi::Strcmp(const ANSICHAR* A, const ANSICHAR* B)
{
	return std::strcmp(A, B);
}

int32 FCStringAnsi::Stricmp(const ANSICHAR* A, const ANSICHAR* B)
{
	return strcasecmp(A, B);
}

int32 FCStringAnsi::Atoi(const ANSICHAR* String)
{
	return String ? int32(std::strtoll(String, nullptr, 10)) : 0;
}

double FCStringAnsi::Atod(const ANSICHAR* String)
{
	return String ? std::strtod(String, nullptr) : 0.0;
}
