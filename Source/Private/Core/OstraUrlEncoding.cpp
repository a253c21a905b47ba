#include "OstraUrlEncoding.h"

#include "Containers/StringConv.h"

namespace
{
	bool IsUnreserved(uint8 Byte)
	{
		return (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z') || (Byte >= '0' && Byte <= '9') ||
		       Byte == '-' || Byte == '_' || Byte == '.' || Byte == '~';
	}

	int32 HexValue(TCHAR Char)
	{
		if (Char >= TEXT('0') && Char <= TEXT('9'))
		{
			return Char - TEXT('0');
		}
		if (Char >= TEXT('a') && Char <= TEXT('f'))
		{
			return Char - TEXT('a') + 10;
		}
		if (Char >= TEXT('A') && Char <= TEXT('F'))
		{
			return Char - TEXT('A') + 10;
		}
		return -1;
	}
} // namespace

FString FOstraUrlEncoding::Encode(const FString& Text)
{
	static const TCHAR Hex[] = TEXT("0123456789ABCDEF");
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	FString Out;
	Out.Reserve(Utf8.Length() * 3);
	for (int32 Index = 0; Index < Utf8.Length(); ++Index)
	{
		const uint8 Byte = uint8(Utf8.Get()[Index]);
		if (IsUnreserved(Byte))
		{
			Out.AppendChar(TCHAR(Byte));
		}
		else
		{
			Out.AppendChar(TEXT('%'));
			Out.AppendChar(Hex[Byte >> 4]);
			Out.AppendChar(Hex[Byte & 15]);
		}
	}
	return Out;
}

FString FOstraUrlEncoding::Decode(const FString& Text)
{
	// Decode to bytes first: one character may span several %XX sequences in UTF-8.
	std::string Bytes;
	Bytes.reserve(Text.Len());
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const TCHAR Char = Text[Index];
		if (Char == TEXT('%') && Index + 2 < Text.Len() && HexValue(Text[Index + 1]) >= 0 &&
		    HexValue(Text[Index + 2]) >= 0)
		{
			Bytes.push_back(char(HexValue(Text[Index + 1]) * 16 + HexValue(Text[Index + 2])));
			Index += 2;
		}
		else if (Char == TEXT('+'))
		{
			Bytes.push_back(' ');
		}
		else
		{
			const FString One = FString::Chr(Char);
			const FTCHARToUTF8 Utf8(*One, 1);
			Bytes.append(Utf8.Get(), Utf8.Length());
		}
	}
	const FUTF8ToTCHAR Wide(Bytes.data(), int32(Bytes.size()));
	return FString(Wide.Length(), Wide.Get());
}

FString FOstraUrlEncoding::PathSegment(const FString& Text)
{
	if (Text == TEXT(".") || Text == TEXT(".."))
	{
		return Text.Replace(TEXT("."), TEXT("%2E"), ESearchCase::CaseSensitive);
	}
	return Encode(Text);
}
