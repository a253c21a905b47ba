/*
 * Converts text to and from URL percent-encoding, working at the level of UTF-8 bytes so that
 * non-ASCII characters map to several %XX sequences. Two small helpers classify bytes that may
 * stay literal and read hex digits, and the encoder and decoder are independent of each other.
 */
#include "GenericPlatform/GenericPlatformHttp.h"

#include "Containers/StringConv.h"

#include <string>

namespace
{
	// True only for ASCII letters, digits and the four marks - _ . ~, which the encoder copies
	// unchanged.
	bool IsUnreserved(uint8 Byte)
	{
		return (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z') || (Byte >= '0' && Byte <= '9') ||
		       Byte == '-' || Byte == '_' || Byte == '.' || Byte == '~';
	}

	// Returns 0 to 15 for a hex digit in either case and -1 for anything else, which the decoder
	// uses to reject malformed escapes.
	int32 HexValue(TCHAR Char)
	{
		if (Char >= TEXT('0') && Char <= TEXT('9'))
		{
			return Char - TEXT('0');
		}
		if (Char >= TEXT('A') && Char <= TEXT('F'))
		{
			return Char - TEXT('A') + 10;
		}
		if (Char >= TEXT('a') && Char <= TEXT('f'))
		{
			return Char - TEXT('a') + 10;
		}
		return -1;
	}
} // namespace

FString FGenericPlatformHttp::UrlEncode(const FString& UnencodedString)
{
	static const TCHAR Hex[] = TEXT("0123456789ABCDEF");
	FTCHARToUTF8 Utf8(*UnencodedString, UnencodedString.Len());
	FString Encoded;
	// Each UTF-8 byte is handled on its own, so a space gives "%20" and "é" (bytes C3 A9) gives
	// "%C3%A9".
	for (int32 Index = 0; Index < Utf8.Length(); ++Index)
	{
		const uint8 Byte = (uint8)Utf8.Get()[Index];
		if (IsUnreserved(Byte))
		{
			Encoded.AppendChar((TCHAR)Byte);
		}
		else
		{
			Encoded.AppendChar(TEXT('%'));
			Encoded.AppendChar(Hex[Byte >> 4]);
			Encoded.AppendChar(Hex[Byte & 15]);
		}
	}
	return Encoded;
}

FString FGenericPlatformHttp::UrlDecode(const FString& EncodedString)
{
	// Decode to bytes first: a multi-byte UTF-8 character arrives as several %XX sequences.
	std::string Bytes;
	const int32 Length = EncodedString.Len();
	for (int32 Index = 0; Index < Length; ++Index)
	{
		const TCHAR Char = EncodedString[Index];
		if (Char == TEXT('+'))
		{
			Bytes.push_back(' ');
		}
		else if (Char == TEXT('%') && Index + 2 < Length && HexValue(EncodedString[Index + 1]) >= 0 &&
		         HexValue(EncodedString[Index + 2]) >= 0)
		{
			// A "%" not followed by two hex digits, as in "%zz", fails the test above and is kept
			// as a literal "%" by the ASCII branch.
			Bytes.push_back((char)(HexValue(EncodedString[Index + 1]) * 16 + HexValue(EncodedString[Index + 2])));
			Index += 2;
		}
		else if ((uint32)Char < 0x80)
		{
			Bytes.push_back((char)Char);
		}
		else
		{
			// Characters that were never encoded pass through as their own UTF-8.
			FTCHARToUTF8 Utf8(&Char, 1);
			Bytes.append(Utf8.Get(), Utf8.Length());
		}
	}
	FUTF8ToTCHAR Decoded(Bytes.data(), (int32)Bytes.size());
	return FString(Decoded.Length(), Decoded.Get());
}
