/*
 * Turns numbers and booleans into FString text through printf formats, and reads text back. The
 * LexFromString overloads always assign a result by narrowing a wider parse. The LexTryParseString
 * overloads accept only text that is one whole number and leave the output unchanged when they
 * fail. The int32 strict parse goes through the int64 one, and all three strict parses share
 * TryParseWhole.
 */
#include "Containers/UnrealString.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>

FString LexToString(int8 Value)
{
	return FString::Printf(TEXT("%d"), int32(Value));
}
FString LexToString(int16 Value)
{
	return FString::Printf(TEXT("%d"), int32(Value));
}
FString LexToString(int32 Value)
{
	return FString::Printf(TEXT("%d"), Value);
}
FString LexToString(int64 Value)
{
	return FString::Printf(TEXT("%lld"), Value);
}
FString LexToString(uint8 Value)
{
	return FString::Printf(TEXT("%u"), uint32(Value));
}
FString LexToString(uint16 Value)
{
	return FString::Printf(TEXT("%u"), uint32(Value));
}
FString LexToString(uint32 Value)
{
	return FString::Printf(TEXT("%u"), Value);
}
FString LexToString(uint64 Value)
{
	return FString::Printf(TEXT("%llu"), Value);
}
FString LexToString(long Value)
{
	return FString::Printf(TEXT("%ld"), Value);
}
FString LexToString(unsigned long Value)
{
	return FString::Printf(TEXT("%lu"), Value);
}
// %f always prints six fractional digits, so 0.1f becomes "0.100000"; LexToSanitizedString gives
// the short form.
FString LexToString(float Value)
{
	return FString::Printf(TEXT("%f"), double(Value));
}
FString LexToString(double Value)
{
	return FString::Printf(TEXT("%f"), Value);
}
FString LexToString(bool Value)
{
	return Value ? FString(TEXT("true")) : FString(TEXT("false"));
}
FString LexToSanitizedString(double Value)
{
	return FString::SanitizeFloat(Value);
}

void LexFromString(int8& OutValue, const TCHAR* Buffer)
{
	OutValue = int8(FCString::Atoi(Buffer));
}
void LexFromString(int16& OutValue, const TCHAR* Buffer)
{
	OutValue = int16(FCString::Atoi(Buffer));
}
void LexFromString(int32& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atoi(Buffer);
}
void LexFromString(int64& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atoi64(Buffer);
}
void LexFromString(uint8& OutValue, const TCHAR* Buffer)
{
	OutValue = uint8(FCString::Atoi(Buffer));
}
void LexFromString(uint16& OutValue, const TCHAR* Buffer)
{
	OutValue = uint16(FCString::Atoi(Buffer));
}
// Parsed as 64-bit so that values above INT32_MAX, such as 4000000000, survive until the cast to
// uint32.
void LexFromString(uint32& OutValue, const TCHAR* Buffer)
{
	OutValue = uint32(FCString::Atoi64(Buffer));
}
void LexFromString(uint64& OutValue, const TCHAR* Buffer)
{
	// A null buffer yields 0; digits are read in base 10.
	OutValue = Buffer ? FCString::Strtoui64(Buffer, nullptr, 10) : 0;
}
void LexFromString(float& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atof(Buffer);
}
void LexFromString(double& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::Atod(Buffer);
}
void LexFromString(bool& OutValue, const TCHAR* Buffer)
{
	OutValue = FCString::ToBool(Buffer);
}
void LexFromString(FString& OutValue, const TCHAR* Buffer)
{
	OutValue = Buffer;
}

namespace
{
	// Accepts the whole text as a number (surrounding white space aside), as a strict parse should.
	template <typename T, typename ParseFn> bool TryParseWhole(T& OutValue, const TCHAR* Buffer, ParseFn Parse)
	{
		if (!Buffer)
			return false;
		while (FChar::IsWhitespace(*Buffer))
			++Buffer;
		if (!*Buffer)
			return false;
		TCHAR* End = nullptr;
		// errno is cleared first so that an ERANGE left by an earlier call cannot reject a valid
		// number; out-of-range text such as "1e50" for float sets ERANGE and fails.
		errno = 0;
		const auto Value = Parse(Buffer, &End);
		if (End == Buffer || errno == ERANGE)
			return false;
		// Trailing white space is allowed but anything else fails, so " 42 " parses and "42x" does
		// not.
		while (FChar::IsWhitespace(*End))
			++End;
		if (*End)
			return false;
		OutValue = T(Value);
		return true;
	}
} // namespace

bool LexTryParseString(int32& OutValue, const TCHAR* Buffer)
{
	int64 Wide = 0;
	// Range is checked on the 64-bit result: "3000000000" parses as int64 but exceeds INT32_MAX,
	// so false is returned and OutValue keeps its old value.
	if (!LexTryParseString(Wide, Buffer) || Wide < INT32_MIN || Wide > INT32_MAX)
		return false;
	OutValue = int32(Wide);
	return true;
}

bool LexTryParseString(int64& OutValue, const TCHAR* Buffer)
{
	return TryParseWhole(OutValue, Buffer, [](const TCHAR* S, TCHAR** E) { return std::wcstoll(S, E, 10); });
}

bool LexTryParseString(float& OutValue, const TCHAR* Buffer)
{
	return TryParseWhole(OutValue, Buffer, [](const TCHAR* S, TCHAR** E) { return std::wcstof(S, E); });
}

bool LexTryParseString(double& OutValue, const TCHAR* Buffer)
{
	return TryParseWhole(OutValue, Buffer, [](const TCHAR* S, TCHAR** E) { return std::wcstod(S, E); });
}
