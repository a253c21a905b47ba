/*
 * Builds, formats and parses GUIDs held as four 32-bit words, A to D. NewGuid fills the words from
 * a per-thread random engine, and ToString lays them out in one of several text forms. ParseExact
 * reads the hexadecimal forms back, and Parse tries each of those forms in turn.
 */
#include "Misc/Guid.h"
#include "Misc/Base64.h"

#include <random>

FGuid FGuid::NewGuid()
{
	// Each thread seeds its own engine once, from eight random_device values, so threads draw
	// without sharing state.
	thread_local std::mt19937_64 Engine{[]
	                                    {
		                                    std::random_device Device;
		                                    std::seed_seq Seed{Device(), Device(), Device(), Device(),
		                                                       Device(), Device(), Device(), Device()};
		                                    return std::mt19937_64(Seed);
	                                    }()};
	FGuid Guid;
	// Draws again until IsValid() accepts the four words.
	do
	{
		const uint64 High = Engine();
		const uint64 Low = Engine();
		// The high half of each draw goes to the earlier word: High fills A then B, and Low fills
		// C then D.
		Guid = FGuid(uint32(High >> 32), uint32(High), uint32(Low >> 32), uint32(Low));
	} while (!Guid.IsValid());
	return Guid;
}

uint32& FGuid::operator[](int32 Index)
{
	check(Index >= 0 && Index < 4);
	// Index 0 to 3 maps to A to D; check rejects anything else.
	return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
}

const uint32& FGuid::operator[](int32 Index) const
{
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
	case EGuidFormats::DigitsLower:
		return FString::Printf(TEXT("%08x%08x%08x%08x"), A, B, C, D);
	case EGuidFormats::DigitsWithHyphens:
		// The 8-4-4-4-12 layout splits B and C into 16-bit halves: A 0x12345678 and B 0x9ABCDEF0
		// begin "12345678-9ABC-DEF0-".
		return FString::Printf(TEXT("%08X-%04X-%04X-%04X-%04X%08X"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensLower:
		return FString::Printf(TEXT("%08x-%04x-%04x-%04x-%04x%08x"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInBraces:
		return FString::Printf(TEXT("{%08X-%04X-%04X-%04X-%04X%08X}"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return FString::Printf(TEXT("(%08X-%04X-%04X-%04X-%04X%08X)"), A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
	case EGuidFormats::HexValuesInBraces:
		// C and D are split into single bytes here.
		return FString::Printf(TEXT("{0x%08X,0x%04X,0x%04X,{0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}}"),
		                       A, B >> 16, B & 0xFFFF, C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF, D >> 24,
		                       (D >> 16) & 0xFF, (D >> 8) & 0xFF, D & 0xFF);
	case EGuidFormats::UniqueObjectGuid:
		return FString::Printf(TEXT("%08X-%08X-%08X-%08X"), A, B, C, D);
	case EGuidFormats::Short:
	{
		// The four words as little-endian bytes, URL-safe base64 without the two padding characters.
		uint8 Bytes[16];
		const uint32 Words[4] = {A, B, C, D};
		for (int32 Word = 0; Word < 4; ++Word)
			for (int32 Byte = 0; Byte < 4; ++Byte)
				Bytes[Word * 4 + Byte] = uint8(Words[Word] >> (Byte * 8));
		FString Encoded = FBase64::Encode(Bytes, 16, EBase64Mode::UrlSafe);
		// 16 bytes encode to 24 base64 characters, the last two of them padding, so the result has
		// 22 characters.
		Encoded.RemoveFromEnd(TEXT("=="));
		return Encoded;
	}
	case EGuidFormats::Digits:
	default:
		return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
	}
}

namespace
{
	bool ParseHexWord(const FString& Text, int32 Start, int32 Count, uint32& Out)
	{
		Out = 0;
		// Reads Count hex digits, most significant first; eight digits fill a uint32 exactly.
		if (Start + Count > Text.Len())
			return false;
		for (int32 Index = Start; Index < Start + Count; ++Index)
		{
			const TCHAR Char = Text[Index];
			if (!FChar::IsHexDigit(Char))
				return false;
			Out = (Out << 4) | uint32(FChar::IsDigit(Char) ? Char - L'0' : FChar::ToLower(Char) - L'a' + 10);
		}
		return true;
	}

	bool ParseDigits(const FString& Hex, FGuid& OutGuid)
	{
		FGuid Guid;
		// Needs exactly 32 hex digits, in either case; OutGuid is written only when all four words
		// parse.
		if (Hex.Len() != 32 || !ParseHexWord(Hex, 0, 8, Guid.A) || !ParseHexWord(Hex, 8, 8, Guid.B) ||
		    !ParseHexWord(Hex, 16, 8, Guid.C) || !ParseHexWord(Hex, 24, 8, Guid.D))
			return false;
		OutGuid = Guid;
		return true;
	}

	bool IsHyphenated(const FString& Text, std::initializer_list<int32> Positions)
	{
		// Only the listed places are checked; a hyphen anywhere else is removed by the callers'
		// Replace as well, which leaves fewer than 32 digits and fails in ParseDigits.
		for (int32 Position : Positions)
			if (Position >= Text.Len() || Text[Position] != L'-')
				return false;
		return true;
	}
} // namespace

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	switch (Format)
	{
	case EGuidFormats::Digits:
	case EGuidFormats::DigitsLower:
		return ParseDigits(GuidString, OutGuid);
	case EGuidFormats::DigitsWithHyphens:
	case EGuidFormats::DigitsWithHyphensLower:
		// The upper and lower case forms share this path, since ParseHexWord accepts both cases.
		return GuidString.Len() == 36 && IsHyphenated(GuidString, {8, 13, 18, 23}) &&
		       ParseDigits(GuidString.Replace(TEXT("-"), TEXT("")), OutGuid);
	case EGuidFormats::DigitsWithHyphensInBraces:
		// The inner 36 characters go through the hyphenated parse.
		return GuidString.Len() == 38 && GuidString[0] == L'{' && GuidString[37] == L'}' &&
		       ParseExact(GuidString.Mid(1, 36), EGuidFormats::DigitsWithHyphens, OutGuid);
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return GuidString.Len() == 38 && GuidString[0] == L'(' && GuidString[37] == L')' &&
		       ParseExact(GuidString.Mid(1, 36), EGuidFormats::DigitsWithHyphens, OutGuid);
	case EGuidFormats::UniqueObjectGuid:
		// 35 characters are 32 digits plus three hyphens.
		return GuidString.Len() == 35 && IsHyphenated(GuidString, {8, 17, 26}) &&
		       ParseDigits(GuidString.Replace(TEXT("-"), TEXT("")), OutGuid);
	default:
		// Formats without a case above, such as Short and HexValuesInBraces, are never parsed.
		return false;
	}
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	// The accepted forms differ in length or in their outer characters (32, 36, 38 in braces, 38
	// in parentheses, 35), so at most one can match and the order does not change the result.
	for (EGuidFormats Format :
	     {EGuidFormats::Digits, EGuidFormats::DigitsWithHyphens, EGuidFormats::DigitsWithHyphensInBraces,
	      EGuidFormats::DigitsWithHyphensInParentheses, EGuidFormats::UniqueObjectGuid})
		if (ParseExact(GuidString, Format, OutGuid))
			return true;
	return false;
}
