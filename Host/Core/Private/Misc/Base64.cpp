#include "Misc/Base64.h"
#include "Containers/StringConv.h"

namespace
{
	const char* Alphabet(EBase64Mode Mode)
	{
		return Mode == EBase64Mode::UrlSafe ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
		                                    : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	}

	int32 DecodeChar(TCHAR Char, EBase64Mode Mode)
	{
		if (Char >= L'A' && Char <= L'Z')
			return Char - L'A';
		if (Char >= L'a' && Char <= L'z')
			return Char - L'a' + 26;
		if (Char >= L'0' && Char <= L'9')
			return Char - L'0' + 52;
		if (Char == (Mode == EBase64Mode::UrlSafe ? L'-' : L'+'))
			return 62;
		if (Char == (Mode == EBase64Mode::UrlSafe ? L'_' : L'/'))
			return 63;
		return -1;
	}
} // namespace

FString FBase64::Encode(const uint8* Source, uint32 Length, EBase64Mode Mode)
{
	const char* Chars = Alphabet(Mode);
	FString Out;
	Out.Reserve(int32(GetEncodedDataSize(Length)));
	for (uint32 Index = 0; Index < Length; Index += 3)
	{
		const uint32 Remaining = Length - Index;
		const uint32 Triple = (uint32(Source[Index]) << 16) | (Remaining > 1 ? uint32(Source[Index + 1]) << 8 : 0u) |
		                      (Remaining > 2 ? uint32(Source[Index + 2]) : 0u);
		Out.AppendChar(TCHAR(Chars[(Triple >> 18) & 63]));
		Out.AppendChar(TCHAR(Chars[(Triple >> 12) & 63]));
		Out.AppendChar(Remaining > 1 ? TCHAR(Chars[(Triple >> 6) & 63]) : L'=');
		Out.AppendChar(Remaining > 2 ? TCHAR(Chars[Triple & 63]) : L'=');
	}
	return Out;
}

FString FBase64::Encode(const TArray<uint8>& Source, EBase64Mode Mode)
{
	return Encode(Source.GetData(), uint32(Source.Num()), Mode);
}

FString FBase64::Encode(const FString& Source, EBase64Mode Mode)
{
	const FTCHARToUTF8 Utf8(*Source, Source.Len());
	return Encode(reinterpret_cast<const uint8*>(Utf8.Get()), uint32(Utf8.Length()), Mode);
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode)
{
	int32 Len = Source.Len();
	int32 Padding = 0;
	while (Len > 0 && Source[Len - 1] == L'=' && Padding < 2)
	{
		--Len;
		++Padding;
	}
	if (Len % 4 == 1 || (Padding > 0 && (Len + Padding) % 4 != 0))
		return false;
	TArray<uint8> Bytes;
	Bytes.Reserve(Len * 3 / 4);
	uint32 Accumulator = 0;
	int32 Bits = 0;
	for (int32 Index = 0; Index < Len; ++Index)
	{
		const int32 Value = DecodeChar(Source[Index], Mode);
		if (Value < 0)
			return false;
		Accumulator = (Accumulator << 6) | uint32(Value);
		Bits += 6;
		if (Bits >= 8)
		{
			Bits -= 8;
			Bytes.Add(uint8(Accumulator >> Bits));
		}
	}
	OutDest = MoveTemp(Bytes);
	return true;
}

bool FBase64::Decode(const FString& Source, FString& OutDest, EBase64Mode Mode)
{
	TArray<uint8> Bytes;
	if (!Decode(Source, Bytes, Mode))
		return false;
	OutDest = FString(FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num()).Get());
	return true;
}
