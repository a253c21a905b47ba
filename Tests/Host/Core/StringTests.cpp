#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	TEST(FStringTest, EqualityIgnoresCaseButEqualsCanBeStrict)
	{
		const FString Upper(TEXT("RESOLVED"));
		const FString Lower(TEXT("resolved"));
		EXPECT_TRUE(Upper == Lower);
		EXPECT_TRUE(Upper == TEXT("Resolved"));
		EXPECT_FALSE(Upper != Lower);
		EXPECT_TRUE(Upper.Equals(Lower, ESearchCase::IgnoreCase));
		EXPECT_FALSE(Upper.Equals(Lower, ESearchCase::CaseSensitive));
		EXPECT_FALSE(Upper.Equals(Lower)) << "Equals defaults to case-sensitive";
		EXPECT_TRUE(FString().Equals(FString(), ESearchCase::IgnoreCase));
		EXPECT_TRUE(FString(TEXT("Ärger")) == FString(TEXT("äRGER"))) << "non-ASCII letters fold too";
		EXPECT_EQ(GetTypeHash(Upper), GetTypeHash(Lower));
	}

	struct FPrintfCase
	{
		FString Expected;
		FString Actual;
	};

	TEST(FStringTest, PrintfFormats)
	{
		int64 Big = 1234567890123LL;
		const FPrintfCase Cases[] = {
		    {TEXT("name=Chair"), FString::Printf(TEXT("name=%s"), TEXT("Chair"))},
		    {TEXT("[  ab]"), FString::Printf(TEXT("[%4s]"), TEXT("ab"))},
		    {TEXT("[ab  ]"), FString::Printf(TEXT("[%-4s]"), TEXT("ab"))},
		    {TEXT("→ ok"), FString::Printf(TEXT("%s ok"), TEXT("→"))},
		    {TEXT("-42 42 42"), FString::Printf(TEXT("%d %i %u"), -42, 42, 42u)},
		    {TEXT("07"), FString::Printf(TEXT("%02d"), 7)},
		    {TEXT("007"), FString::Printf(TEXT("%03d"), 7)},
		    {TEXT("1234567890123"), FString::Printf(TEXT("%lld"), Big)},
		    {TEXT("18446744073709551615"), FString::Printf(TEXT("%llu"), ~uint64(0))},
		    {TEXT("ff 000000ff 0a FF"), FString::Printf(TEXT("%x %08x %02x %X"), 255u, 255u, 10u, 255u)},
		    {TEXT("1.500000"), FString::Printf(TEXT("%f"), 1.5)},
		    {TEXT("0.33333"), FString::Printf(TEXT("%.5f"), 1.0 / 3.0)},
		    {TEXT("2.50"), FString::Printf(TEXT("%.2f"), 2.5f)},
		    {TEXT("+0.25 -0.25"), FString::Printf(TEXT("%+.2f %+.2f"), 0.25, -0.25)},
		    {TEXT("3"), FString::Printf(TEXT("%.0f"), 2.5 + 0.4)},
		    {TEXT("0.1 1e+21 1024"), FString::Printf(TEXT("%g %g %g"), 0.1, 1e21, 1024.0)},
		    {TEXT("9007199254740992"), FString::Printf(TEXT("%.17g"), 9007199254740992.0)},
		    {TEXT("é!"), FString::Printf(TEXT("%c!"), TEXT('é'))},
		    {TEXT("100%"), FString::Printf(TEXT("%d%%"), 100)},
		    {TEXT("0x10"), FString::Printf(TEXT("%p"), reinterpret_cast<void*>(0x10))},
		};
		for (const FPrintfCase& Case : Cases)
			EXPECT_EQ(std::wstring(*Case.Expected), std::wstring(*Case.Actual));
	}

	TEST(FStringTest, PrintfHandlesLongOutput)
	{
		// Past 64 Mi characters too: a long argument is written whole, never dropped.
		for (const int32 Length : {5000, (1 << 26) + 3})
		{
			const FString Long = FString::ChrN(Length, TEXT('x'));
			const FString Result = FString::Printf(TEXT("<%s>"), *Long);
			EXPECT_EQ(Result.Len(), Length + 2);
			EXPECT_TRUE(Result.StartsWith(TEXT("<xxx")) && Result.EndsWith(TEXT("xx>")));
		}
		EXPECT_EQ(std::wstring(*FString::Printf(TEXT("[%.2s|%-5.3s|%6.1s]"), TEXT("abcd"), TEXT("abcd"), TEXT("ab"))),
		          L"[ab|abc  |     a]");
	}

	TEST(FStringTest, TrimKeepsInnerWhitespace)
	{
		EXPECT_EQ(std::wstring(*FString(TEXT(" \t 1.2.3 \r\n")).TrimStartAndEnd()), L"1.2.3");
		EXPECT_EQ(std::wstring(*FString(TEXT("  a b  ")).TrimStart()), L"a b  ");
		EXPECT_EQ(std::wstring(*FString(TEXT("  a b  ")).TrimEnd()), L"  a b");
		EXPECT_TRUE(FString(TEXT(" \t\r\n")).TrimStartAndEnd().IsEmpty());
	}

	TEST(FStringTest, ParseIntoArrayKeepsOrCullsEmptyParts)
	{
		struct FCase
		{
			const TCHAR* Source;
			const TCHAR* Delimiter;
			bool bCullEmpty;
			TArray<FString> Expected;
		};
		const FCase Cases[] = {
		    {TEXT("1..3"), TEXT("."), false, {TEXT("1"), TEXT(""), TEXT("3")}},
		    {TEXT("1..3"), TEXT("."), true, {TEXT("1"), TEXT("3")}},
		    {TEXT(".1."), TEXT("."), false, {TEXT(""), TEXT("1"), TEXT("")}},
		    {TEXT("GET  /cb?code=1 HTTP/1.1"), TEXT(" "), true, {TEXT("GET"), TEXT("/cb?code=1"), TEXT("HTTP/1.1")}},
		    {TEXT("a=1&&b=2&"), TEXT("&"), true, {TEXT("a=1"), TEXT("b=2")}},
		    {TEXT("a, b,,c"), TEXT(","), true, {TEXT("a"), TEXT(" b"), TEXT("c")}},
		    {TEXT("a::b"), TEXT("::"), false, {TEXT("a"), TEXT("b")}},
		    {TEXT("no-delimiter"), TEXT(","), false, {TEXT("no-delimiter")}},
		    {TEXT(""), TEXT(","), false, {}},
		};
		for (const FCase& Case : Cases)
		{
			TArray<FString> Parts{TEXT("stale")};
			const int32 Count = FString(Case.Source).ParseIntoArray(Parts, Case.Delimiter, Case.bCullEmpty);
			EXPECT_EQ(Count, Parts.Num());
			ASSERT_EQ(Parts.Num(), Case.Expected.Num()) << "source: " << FTCHARToUTF8(Case.Source).Get();
			for (int32 Index = 0; Index < Parts.Num(); ++Index)
				EXPECT_TRUE(Parts[Index].Equals(Case.Expected[Index], ESearchCase::CaseSensitive));
		}
	}

	TEST(FStringTest, SplitAtFirstOrLastOccurrence)
	{
		FString Left, Right;
		ASSERT_TRUE(FString(TEXT("/cb?code=a=b")).Split(TEXT("="), &Left, &Right));
		EXPECT_EQ(std::wstring(*Left), L"/cb?code");
		EXPECT_EQ(std::wstring(*Right), L"a=b");
		ASSERT_TRUE(FString(TEXT("1920 X 1080")).Split(TEXT(" x "), &Left, &Right, ESearchCase::IgnoreCase));
		EXPECT_EQ(std::wstring(*Left), L"1920");
		EXPECT_EQ(std::wstring(*Right), L"1080");
		ASSERT_TRUE(
		    FString(TEXT("a.b.c")).Split(TEXT("."), &Left, &Right, ESearchCase::CaseSensitive, ESearchDir::FromEnd));
		EXPECT_EQ(std::wstring(*Left), L"a.b");
		EXPECT_EQ(std::wstring(*Right), L"c");

		Left = TEXT("untouched");
		EXPECT_FALSE(FString(TEXT("abc")).Split(TEXT("?"), &Left, nullptr));
		EXPECT_EQ(std::wstring(*Left), L"untouched");

		FString Self(TEXT("key=value"));
		ASSERT_TRUE(Self.Split(TEXT("="), &Self, &Right)) << "an output may be the source";
		EXPECT_EQ(std::wstring(*Self), L"key");
		EXPECT_EQ(std::wstring(*Right), L"value");
	}

	TEST(FStringTest, IsNumeric)
	{
		const std::pair<const TCHAR*, bool> Cases[] = {
		    {TEXT("0"), true},    {TEXT("42"), true},  {TEXT("-7"), true},     {TEXT("+7"), true},
		    {TEXT("1.25"), true}, {TEXT("-.5"), true}, {TEXT("3."), true},     {TEXT(""), false},
		    {TEXT("-"), false},   {TEXT("."), false},  {TEXT("1.2.3"), false}, {TEXT("1e5"), false},
		    {TEXT(" 1"), false},  {TEXT("1 "), false}, {TEXT("--1"), false},   {TEXT("0x1F"), false},
		};
		for (const auto& [Text, bExpected] : Cases)
			EXPECT_EQ(FString(Text).IsNumeric(), bExpected) << FTCHARToUTF8(Text).Get();
	}

	TEST(FStringTest, LeadingNumberParsing)
	{
		const std::pair<const TCHAR*, int32> IntCases[] = {
		    {TEXT("24 fps"), 24}, {TEXT("-12abc"), -12}, {TEXT("  +8"), 8}, {TEXT("fps"), 0}, {TEXT(""), 0},
		};
		for (const auto& [Text, Expected] : IntCases)
			EXPECT_EQ(FCString::Atoi(Text), Expected) << FTCHARToUTF8(Text).Get();

		const std::pair<const TCHAR*, float> FloatCases[] = {
		    {TEXT("1.5"), 1.5f}, {TEXT("abc"), 0.0f}, {TEXT("-0.25x"), -0.25f}, {TEXT(""), 0.0f}, {TEXT("2e2"), 200.0f},
		};
		for (const auto& [Text, Expected] : FloatCases)
			EXPECT_FLOAT_EQ(FCString::Atof(Text), Expected) << FTCHARToUTF8(Text).Get();

		TCHAR* End = nullptr;
		const TCHAR* NodePart = TEXT("-15,rest");
		EXPECT_EQ(FCString::Strtoi(NodePart, &End, 10), -15);
		EXPECT_EQ(*End, TEXT(','));
	}

	TEST(FStringTest, SearchDefaultsToIgnoringCase)
	{
		const FString ContentType(TEXT("Application/JSON; charset=utf-8"));
		EXPECT_TRUE(ContentType.Contains(TEXT("application/json")));
		EXPECT_FALSE(ContentType.Contains(TEXT("application/json"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(FString(TEXT("Pano_EQUIRECT")).EndsWith(TEXT("_equirect")));
		EXPECT_TRUE(FString(TEXT("\\\\?\\UNC\\server")).StartsWith(TEXT("\\\\?\\unc\\")));
		EXPECT_FALSE(FString(TEXT("abc")).StartsWith(TEXT("")));
		EXPECT_EQ(FString(TEXT("a[1][2]")).Find(TEXT("[")), 1);
		EXPECT_EQ(FString(TEXT("a[1][2]")).Find(TEXT("["), ESearchCase::CaseSensitive, ESearchDir::FromEnd), 4);
		EXPECT_EQ(FString(TEXT("abc")).Find(TEXT("x")), INDEX_NONE);
	}

	TEST(FStringTest, ReplaceDoesNotRescanInsertedText)
	{
		EXPECT_EQ(std::wstring(*FString(TEXT("C:\\a\\b")).Replace(TEXT("\\"), TEXT("/"))), L"C:/a/b");
		EXPECT_EQ(std::wstring(*FString(TEXT("a b")).Replace(TEXT(" "), TEXT("%20"))), L"a%20b");
		EXPECT_EQ(std::wstring(*FString(TEXT("a+b/c="))
		                            .Replace(TEXT("+"), TEXT("-"))
		                            .Replace(TEXT("/"), TEXT("_"))
		                            .Replace(TEXT("="), TEXT(""))),
		          L"a-b_c");
		EXPECT_EQ(std::wstring(*FString(TEXT("{Name} {NAME}")).Replace(TEXT("{name}"), TEXT("{name}{name}"))),
		          L"{name}{name} {name}{name}");
		FString Text(TEXT("aaa"));
		EXPECT_EQ(Text.ReplaceInline(TEXT("a"), TEXT("aa")), 3);
		EXPECT_EQ(std::wstring(*Text), L"aaaaaa");
	}

	TEST(FStringTest, SubstringsClampToTheString)
	{
		const FString Date(TEXT("2026-11-11T13:00:00Z"));
		EXPECT_EQ(std::wstring(*Date.Left(10)), L"2026-11-11");
		EXPECT_EQ(std::wstring(*Date.Left(100)), std::wstring(*Date));
		EXPECT_EQ(std::wstring(*Date.Mid(5, 2)), L"11");
		EXPECT_EQ(std::wstring(*Date.Mid(18)), L"0Z");
		EXPECT_TRUE(Date.Mid(50, 2).IsEmpty());
		EXPECT_EQ(std::wstring(*Date.Right(1)), L"Z");
		EXPECT_EQ(std::wstring(*Date.RightChop(17)), L"00Z");
		EXPECT_TRUE(Date.RightChop(99).IsEmpty());
		EXPECT_EQ(std::wstring(*FString(TEXT("http://h/")).LeftChop(1)), L"http://h");
		EXPECT_TRUE(FString(TEXT("a")).LeftChop(5).IsEmpty());
	}

	TEST(FStringTest, PathJoinUsesOneSeparator)
	{
		EXPECT_EQ(std::wstring(*(FString(TEXT("a")) / TEXT("b"))), L"a/b");
		EXPECT_EQ(std::wstring(*(FString(TEXT("a/")) / TEXT("b"))), L"a/b");
		EXPECT_EQ(std::wstring(*(FString(TEXT("a")) / TEXT("/b"))), L"a/b");
		EXPECT_EQ(std::wstring(*(FString() / TEXT("b"))), L"b");
	}

	TEST(FStringTest, NumbersToText)
	{
		EXPECT_EQ(std::wstring(*FString::SanitizeFloat(1.0)), L"1.0");
		EXPECT_EQ(std::wstring(*FString::SanitizeFloat(0.25)), L"0.25");
		EXPECT_EQ(std::wstring(*FString::SanitizeFloat(-0.0)), L"0.0");
		EXPECT_EQ(std::wstring(*FString::SanitizeFloat(12.5, 0)), L"12.5");
		EXPECT_EQ(std::wstring(*FString::SanitizeFloat(3.0, 0)), L"3");
		EXPECT_EQ(std::wstring(*FString::FromInt(-17)), L"-17");
		EXPECT_EQ(std::wstring(*LexToString(int64(1) << 40)), L"1099511627776");
		EXPECT_EQ(std::wstring(*LexToString(true)), L"true");
		EXPECT_EQ(std::wstring(*FString::Join(TArray<FString>{TEXT("a"), TEXT("b"), TEXT("c")}, TEXT(" · "))),
		          L"a · b · c");
	}

	TEST(FStringTest, OrdinalCompareFollowsUtf16CodeUnits)
	{
		EXPECT_LT(FString(TEXT("Cube")).Compare(TEXT("cube"), ESearchCase::CaseSensitive), 0) << "upper case first";
		EXPECT_EQ(FString(TEXT("Cube")).Compare(TEXT("cube"), ESearchCase::IgnoreCase), 0);
		EXPECT_LT(FString(TEXT("a")).Compare(TEXT("ab"), ESearchCase::CaseSensitive), 0);
		// U+1F600 is a surrogate pair (D83D DE00) in UTF-16, which sorts before U+FF01.
		EXPECT_LT(FString(TEXT("\U0001F600")).Compare(TEXT("\uFF01"), ESearchCase::CaseSensitive), 0);
		EXPECT_GT(FString(TEXT("\U0001F600")).Compare(TEXT("\uD7FF"), ESearchCase::CaseSensitive), 0);
		EXPECT_LT(FString(TEXT("\U0001F600")).Compare(TEXT("\U0001F601"), ESearchCase::CaseSensitive), 0);
	}

	TEST(FStringTest, CaseConversion)
	{
		EXPECT_EQ(std::wstring(*FString(TEXT("Notes – é")).ToUpper()), L"NOTES – É");
		EXPECT_EQ(std::wstring(*FString(TEXT("MiXeD")).ToLower()), L"mixed");
	}

	TEST(FStringDeathTest, IndexOutOfRangeIsAnAssertion)
	{
		const FString Text(TEXT("ab"));
		EXPECT_DEATH((void)Text[5], "String index out of bounds");
	}
} // namespace
