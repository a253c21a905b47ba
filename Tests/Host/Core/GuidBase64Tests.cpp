/*
 * Tests FGuid's text formats, generation and parsing, and FBase64 encoding. The short GUID text is
 * decoded with URL-safe Base64 to show it holds the four 32-bit words as 16 little-endian bytes.
 * Base64 is checked against standard padded vectors, both alphabets, UTF-8 text and malformed
 * input.
 */
#include "CoreMinimal.h"
#include "Misc/Base64.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
	TEST(FGuidTest, TextFormats)
	{
		const FGuid Guid(0x01234567, 0x89ABCDEF, 0x02468ACE, 0x13579BDF);
		EXPECT_EQ(std::wstring(*Guid.ToString()), L"0123456789ABCDEF02468ACE13579BDF");
		EXPECT_EQ(std::wstring(*Guid.ToString(EGuidFormats::DigitsWithHyphens)),
		          L"01234567-89AB-CDEF-0246-8ACE13579BDF");
		EXPECT_EQ(std::wstring(*Guid.ToString(EGuidFormats::DigitsWithHyphensLower)),
		          L"01234567-89ab-cdef-0246-8ace13579bdf");
		EXPECT_EQ(std::wstring(*Guid.ToString(EGuidFormats::DigitsLower)), L"0123456789abcdef02468ace13579bdf");

		const FString Short = Guid.ToString(EGuidFormats::Short);
		// 16 bytes would take 24 characters with padding; the short form drops the two padding
		// characters and uses no '+' or '/'.
		EXPECT_EQ(Short.Len(), 22);
		EXPECT_FALSE(Short.Contains(TEXT("+")) || Short.Contains(TEXT("/")) || Short.Contains(TEXT("=")));
		// Words as little-endian bytes: 67 45 23 01 EF CD AB 89 ...
		TArray<uint8> Bytes;
		ASSERT_TRUE(FBase64::Decode(Short, Bytes, EBase64Mode::UrlSafe));
		ASSERT_EQ(Bytes.Num(), 16);
		// Bytes[0] is the low byte of 0x01234567, Bytes[7] the high byte of 0x89ABCDEF, and
		// Bytes[15] the high byte of 0x13579BDF.
		EXPECT_EQ(Bytes[0], 0x67);
		EXPECT_EQ(Bytes[7], 0x89);
		EXPECT_EQ(Bytes[15], 0x13);
	}

	TEST(FGuidTest, NewGuidsAreValidDistinctAndParseBack)
	{
		TSet<FGuid> Seen;
		for (int32 Index = 0; Index < 1000; ++Index)
		{
			const FGuid Guid = FGuid::NewGuid();
			EXPECT_TRUE(Guid.IsValid());
			Seen.Add(Guid);
			FGuid Parsed;
			ASSERT_TRUE(FGuid::Parse(Guid.ToString(EGuidFormats::DigitsWithHyphens), Parsed));
			EXPECT_EQ(Parsed, Guid);
		}
		// All 1000 generated GUIDs must be distinct.
		EXPECT_EQ(Seen.Num(), 1000);
		EXPECT_FALSE(FGuid().IsValid());
		FGuid Bad;
		EXPECT_FALSE(FGuid::Parse(TEXT("not-a-guid"), Bad));
	}

	TEST(FBase64Test, EncodesWithStandardAlphabetAndPadding)
	{
		const std::pair<const char*, const TCHAR*> Vectors[] = {
		    {"", TEXT("")},
		    {"f", TEXT("Zg==")},
		    {"fo", TEXT("Zm8=")},
		    {"foo", TEXT("Zm9v")},
		    {"foob", TEXT("Zm9vYg==")},
		    {"fooba", TEXT("Zm9vYmE=")},
		    {"foobar", TEXT("Zm9vYmFy")},
		};
		for (const auto& [Plain, Encoded] : Vectors)
		{
			TArray<uint8> Bytes(reinterpret_cast<const uint8*>(Plain), int32(std::strlen(Plain)));
			EXPECT_EQ(std::wstring(*FBase64::Encode(Bytes)), std::wstring(Encoded));
			TArray<uint8> Decoded;
			ASSERT_TRUE(FBase64::Decode(Encoded, Decoded));
			EXPECT_EQ(Decoded, Bytes);
		}
		const uint8 High[] = {0xFB, 0xFF};
		// The bits of 0xFB 0xFF split into indexes 62, 63 and 60, followed by one pad. Index 60 is
		// '8', and the URL-safe alphabet swaps '+' and '/' for '-' and '_'.
		EXPECT_EQ(std::wstring(*FBase64::Encode(High, 2)), L"+/8=");
		EXPECT_EQ(std::wstring(*FBase64::Encode(High, 2, EBase64Mode::UrlSafe)), L"-_8=");
	}

	TEST(FBase64Test, StringsAreEncodedAsUtf8AndBadInputFails)
	{
		// The string is encoded as its UTF-8 bytes, not as TCHAR units.
		EXPECT_EQ(std::wstring(*FBase64::Encode(FString(TEXT("é")))), L"w6k=");
		FString Text;
		ASSERT_TRUE(FBase64::Decode(TEXT("w6k="), Text));
		EXPECT_EQ(std::wstring(*Text), L"é");
		TArray<uint8> Bytes;
		// '$' is outside the alphabet, and a length of five characters cannot be valid Base64.
		EXPECT_FALSE(FBase64::Decode(TEXT("ab$d"), Bytes));
		EXPECT_FALSE(FBase64::Decode(TEXT("abcde"), Bytes));
	}
} // namespace
