#include "CoreMinimal.h"
#include "Misc/FileHelper.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
	TEST(StringConvTest, Utf8RoundTripsNonAscii)
	{
		struct FCase
		{
			const TCHAR* Text;
			const char* Utf8;
		};
		const FCase Cases[] = {
		    {TEXT("plain"), "plain"},
		    {TEXT("é"), "\xC3\xA9"},
		    {TEXT("→ — ›"), "\xE2\x86\x92 \xE2\x80\x94 \xE2\x80\xBA"},
		    {TEXT("😀"), "\xF0\x9F\x98\x80"},
		    {TEXT(""), ""},
		};
		for (const FCase& Case : Cases)
		{
			const FTCHARToUTF8 Encoded(Case.Text);
			EXPECT_EQ(Encoded.Length(), int32(std::strlen(Case.Utf8))) << "length excludes the terminator";
			EXPECT_STREQ(Encoded.Get(), Case.Utf8);
			const FUTF8ToTCHAR Decoded(Encoded.Get(), Encoded.Length());
			EXPECT_EQ(std::wstring(Decoded.Get()), std::wstring(Case.Text));
			EXPECT_EQ(Decoded.Length(), FCString::Strlen(Case.Text));
		}
	}

	TEST(StringConvTest, SurrogatePairsEncodeOneCodePoint)
	{
		const TCHAR Pair[] = {TCHAR(0xD83D), TCHAR(0xDE00), 0};
		EXPECT_STREQ(FTCHARToUTF8(Pair).Get(), "\xF0\x9F\x98\x80");
		const TCHAR Lone[] = {TCHAR(0xD83D), TEXT('a'), 0};
		EXPECT_STREQ(FTCHARToUTF8(Lone).Get(), "\xEF\xBF\xBD"
		                                       "a");
	}

	TEST(StringConvTest, DecodingStopsAtNulWithoutLengthAndReplacesBadBytes)
	{
		const char Buffer[] = "abc\0def";
		EXPECT_EQ(std::wstring(FUTF8ToTCHAR(Buffer).Get()), L"abc");
		EXPECT_EQ(std::wstring(UTF8_TO_TCHAR("\xC3\xA9t\xC3\xA9")), L"été");
		EXPECT_EQ(std::wstring(FUTF8ToTCHAR("a\xFF"
		                                    "b")
		                           .Get()),
		          L"a\xFFFD"
		          L"b");
		EXPECT_EQ(std::wstring(FUTF8ToTCHAR("\xE2\x86").Get()), L"\xFFFD") << "truncated sequence";
		EXPECT_EQ(std::wstring(FUTF8ToTCHAR("\xC0\xAF").Get()), L"\xFFFD") << "overlong encoding";
	}

	TEST(StringConvTest, AnsiIsOneCharacterPerByte)
	{
		const char Request[] = "GET /\xE9";
		EXPECT_EQ(std::wstring(*FString(Request)), std::wstring(L"GET /") + wchar_t(0xE9));
		EXPECT_EQ(std::wstring(ANSI_TO_TCHAR(Request)), std::wstring(L"GET /") + wchar_t(0xE9));
		EXPECT_STREQ(TCHAR_TO_ANSI(TEXT("a→")), "a?");
	}

	TEST(StringConvTest, StringCastMatchesTheNamedConverters)
	{
		const auto Utf8 = StringCast<ANSICHAR>(TEXT("é"));
		EXPECT_STREQ(Utf8.Get(), "\xC3\xA9");
		const auto Wide = StringCast<TCHAR>("\xC3\xA9");
		EXPECT_EQ(std::wstring(Wide.Get()), L"é");
		EXPECT_EQ(StringCast<TCHAR>(TEXT("same")).Length(), 4);
	}

	TEST(StringConvTest, ALengthBelowOneConvertsNothing)
	{
		// The size of a buffer or file of more than 2 GiB wraps to a negative int32: it converts to nothing,
		// never to an exception out of the standard library.
		const char Bytes[] = "\xFF\xFE"
		                     "abc";
		const TCHAR Text[] = TEXT("abc");
		for (const int32 Len : {0, -1, MIN_int32})
		{
			EXPECT_EQ(FUTF8ToTCHAR(Bytes, Len).Length(), 0) << Len;
			EXPECT_EQ(FTCHARToUTF8(Text, Len).Length(), 0) << Len;
			EXPECT_EQ(FTCHARToANSI(Text, Len).Length(), 0) << Len;
			EXPECT_EQ(FANSIToTCHAR(Bytes, Len).Length(), 0) << Len;
			EXPECT_EQ(StringCast<TCHAR>(Bytes, Len).Length(), 0) << Len;
			FString Decoded(TEXT("replaced"));
			FFileHelper::BufferToString(Decoded, reinterpret_cast<const uint8*>(Bytes), Len);
			EXPECT_TRUE(Decoded.IsEmpty()) << Len;
		}
	}
} // namespace
