/*
 * Converts between TCHAR text and UTF-8 or single-byte text, each converter filling its Buffer
 * once in its constructor. UTF-8 encoding joins surrogate pairs into one code point and writes any
 * unpaired surrogate or out-of-range value as U+FFFD. Decoding writes U+FFFD for each malformed,
 * overlong or surrogate sequence and then moves on. The ANSI converters map characters one to one,
 * and anything above 0xFF becomes '?'. A null source or a length of zero or less gives an empty
 * buffer.
 */
#include "Containers/StringConv.h"

#include <cstring>
#include <cwchar>

namespace
{
	constexpr char32_t ReplacementChar = 0xFFFD;

	// Writes 1 to 4 bytes chosen by range; for example U+00E9 gives 0xC3 0xA9, the lead byte
	// carrying the top 5 bits and the trailing byte the low 6.
	void AppendUTF8(std::string& Out, char32_t CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out.push_back(char(CodePoint));
		}
		else if (CodePoint < 0x800)
		{
			Out.push_back(char(0xC0 | (CodePoint >> 6)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.push_back(char(0xE0 | (CodePoint >> 12)));
			Out.push_back(char(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back(char(0xF0 | (CodePoint >> 18)));
			Out.push_back(char(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back(char(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
	}

	// Text built for UTF-16 platforms may hold surrogate pairs; they encode one code point.
	std::string EncodeUTF8(const TCHAR* Source, int32 Len)
	{
		std::string Out;
		if (!Source || Len <= 0)
			return Out;
		Out.reserve(size_t(Len));
		for (int32 Index = 0; Index < Len; ++Index)
		{
			char32_t Char = char32_t(Source[Index]);
			if (Char >= 0xD800 && Char <= 0xDBFF && Index + 1 < Len && char32_t(Source[Index + 1]) >= 0xDC00 &&
			    char32_t(Source[Index + 1]) <= 0xDFFF)
			{
				// The high surrogate supplies the upper 10 bits and the low surrogate the lower
				// 10: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
				Char = 0x10000 + ((Char - 0xD800) << 10) + (char32_t(Source[Index + 1]) - 0xDC00);
				++Index;
			}
			else if ((Char >= 0xD800 && Char <= 0xDFFF) || Char > 0x10FFFF)
			{
				Char = ReplacementChar;
			}
			AppendUTF8(Out, Char);
		}
		return Out;
	}

	std::wstring DecodeUTF8(const unsigned char* Source, int32 Len)
	{
		std::wstring Out;
		if (!Source || Len <= 0)
			return Out;
		Out.reserve(size_t(Len));
		int32 Index = 0;
		while (Index < Len)
		{
			const unsigned char Lead = Source[Index];
			int32 Extra = 0;
			char32_t CodePoint = 0;
			char32_t Min = 0;
			if (Lead < 0x80)
			{
				Out.push_back(wchar_t(Lead));
				++Index;
				continue;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				Extra = 1;
				CodePoint = Lead & 0x1F;
				Min = 0x80;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				Extra = 2;
				CodePoint = Lead & 0x0F;
				Min = 0x800;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				Extra = 3;
				CodePoint = Lead & 0x07;
				Min = 0x10000;
			}
			else
			{
				Out.push_back(wchar_t(ReplacementChar));
				++Index;
				continue;
			}
			// Consumed counts the lead byte, so after Extra good continuation bytes it equals the
			// sequence length.
			int32 Consumed = 1;
			bool bValid = true;
			for (; Consumed <= Extra; ++Consumed)
			{
				if (Index + Consumed >= Len || (Source[Index + Consumed] & 0xC0) != 0x80)
				{
					bValid = false;
					break;
				}
				CodePoint = (CodePoint << 6) | (Source[Index + Consumed] & 0x3F);
			}
			// Min rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so both bytes
			// become one U+FFFD. A sequence cut short, as in E0 80 41, stops at 41, and decoding
			// resumes there.
			if (!bValid || CodePoint < Min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
			{
				// Skip the lead byte and whatever continuation bytes were read, as one bad sequence.
				Out.push_back(wchar_t(ReplacementChar));
				Index += bValid ? Consumed : Consumed;
				continue;
			}
			Out.push_back(wchar_t(CodePoint));
			Index += Consumed;
		}
		return Out;
	}

	int32 TLen(const TCHAR* Source)
	{
		return Source ? int32(std::wcslen(Source)) : 0;
	}
	int32 ALen(const ANSICHAR* Source)
	{
		return Source ? int32(std::strlen(Source)) : 0;
	}
} // namespace

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source) : Buffer(EncodeUTF8(Source, TLen(Source))) {}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLen) : Buffer(EncodeUTF8(Source, SourceLen)) {}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source)
    : Buffer(DecodeUTF8(reinterpret_cast<const unsigned char*>(Source), ALen(Source)))
{
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen)
    : Buffer(DecodeUTF8(reinterpret_cast<const unsigned char*>(Source), SourceLen))
{
}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Source) : FTCHARToANSI(Source, TLen(Source)) {}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Source, int32 SourceLen)
{
	if (!Source || SourceLen <= 0)
		return;
	Buffer.reserve(size_t(SourceLen));
	// Values up to 0xFF are kept as their low byte, so Latin-1 text passes through unchanged.
	for (int32 Index = 0; Index < SourceLen; ++Index)
		Buffer.push_back(Source[Index] > 0xFF ? '?' : char(Source[Index]));
}

FANSIToTCHAR::FANSIToTCHAR(const ANSICHAR* Source) : FANSIToTCHAR(Source, ALen(Source)) {}

FANSIToTCHAR::FANSIToTCHAR(const ANSICHAR* Source, int32 SourceLen)
{
	if (!Source || SourceLen <= 0)
		return;
	// Bytes are widened through unsigned char so that 0x80 to 0xFF do not sign-extend into large
	// wide values.
	Buffer.reserve(size_t(SourceLen));
	for (int32 Index = 0; Index < SourceLen; ++Index)
		Buffer.push_back(wchar_t(static_cast<unsigned char>(Source[Index])));
}
