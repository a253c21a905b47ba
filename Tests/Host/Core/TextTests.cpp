#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

namespace
{
	std::wstring Str(const FText& Text)
	{
		return std::wstring(*Text.ToString());
	}

	TEST(FTextTest, LocalizedTextsKeepNamespaceAndKey)
	{
		const FText Title = LOCTEXT("NotesTitle", "Notes");
		EXPECT_EQ(Str(Title), L"Notes");
		EXPECT_EQ(std::wstring(*FTextInspector::GetNamespace(Title).GetValue()), L"SOstraNotesTab");
		EXPECT_EQ(std::wstring(*FTextInspector::GetKey(Title).GetValue()), L"NotesTitle");

		const FText Help = NSLOCTEXT("OstraHelp", "Open", "Open the guide →");
		EXPECT_EQ(Str(Help), L"Open the guide →");
		EXPECT_EQ(std::wstring(*FTextInspector::GetNamespace(Help).GetValue()), L"OstraHelp");
		EXPECT_FALSE(FTextInspector::GetKey(FText::FromString(TEXT("data"))).IsSet());
	}

	TEST(FTextTest, FormatFillsOrderedArguments)
	{
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Count", "{0} of {1}"), 3, 12)), L"3 of 12");
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Swap", "{1}/{0}/{1}"), FText::FromString(TEXT("a")),
		                            FText::FromString(TEXT("b")))),
		          L"b/a/b");
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Big", "{0} notes"), 1234567)), L"1,234,567 notes")
		    << "numbers are grouped";
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Missing", "{0} and {2}"), 1)), L"1 and {2}")
		    << "unknown placeholders stay";
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Escaped", "`{0} is {0}"), 5)), L"{0} is 5");
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Unclosed", "{0"), 5)), L"{0");

		FFormatOrderedArguments Args;
		Args.Add(FText::FromString(TEXT("x")));
		Args.Add(2.5);
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Ordered", "{0}={1}"), Args)), L"x=2.5");

		FFormatNamedArguments Named;
		Named.Add(TEXT("Name"), FText::FromString(TEXT("Chair")));
		EXPECT_EQ(Str(FText::Format(LOCTEXT("Named", "[{Name}]"), Named)), L"[Chair]");
	}

	TEST(FTextTest, AsNumberUsesEnglishDigitGrouping)
	{
		const std::pair<FText, const wchar_t*> Cases[] = {
		    {FText::AsNumber(0), L"0"},
		    {FText::AsNumber(999), L"999"},
		    {FText::AsNumber(1234), L"1,234"},
		    {FText::AsNumber(-1234567), L"-1,234,567"},
		    {FText::AsNumber(int64(9007199254740993LL)), L"9,007,199,254,740,993"},
		    {FText::AsNumber(uint32(4000000000u)), L"4,000,000,000"},
		    {FText::AsNumber(1234.5), L"1,234.5"},
		    {FText::AsNumber(0.12345), L"0.123"},
		    {FText::AsNumber(2.0f), L"2"},
		    {FText::AsNumber(-0.0001), L"0"},
		    {FText::AsNumber(1234, &FNumberFormattingOptions::DefaultNoGrouping()), L"1234"},
		};
		for (const auto& [Text, Expected] : Cases)
			EXPECT_EQ(Str(Text), Expected);
	}

	TEST(FTextTest, EmptyAndStringTexts)
	{
		EXPECT_TRUE(FText::GetEmpty().IsEmpty());
		EXPECT_TRUE(FText().IsEmpty());
		EXPECT_TRUE(FText::FromString(TEXT("  ")).IsEmptyOrWhitespace());
		EXPECT_EQ(Str(FText::FromName(FName(TEXT("Chair")))), L"Chair");
		EXPECT_TRUE(FText::FromString(TEXT("a")).EqualTo(FText::FromString(TEXT("a"))));
		EXPECT_FALSE(FText::FromString(TEXT("a")).EqualTo(FText::FromString(TEXT("A"))));
	}

	TEST(FNameTest, ComparesIgnoringCaseAndKeepsFirstSpelling)
	{
		const FName First(TEXT("OstraNotesTab"));
		const FName Other(TEXT("ostranotestab"));
		EXPECT_EQ(First, Other);
		EXPECT_EQ(GetTypeHash(First), GetTypeHash(Other));
		EXPECT_EQ(std::wstring(*First.ToString()), L"OstraNotesTab");
		EXPECT_EQ(std::wstring(*Other.ToString()), L"ostranotestab") << "each spelling is kept for display";
		EXPECT_NE(First, FName(TEXT("OstraVideoTab")));
		EXPECT_TRUE(FName().IsNone());
		EXPECT_TRUE(FName(TEXT("")) == NAME_None);
		EXPECT_TRUE(FName(TEXT("none")).IsNone());
		EXPECT_EQ(std::wstring(*FName(NAME_None).ToString()), L"None");
		EXPECT_TRUE(FName(TEXT("apple")).LexicalLess(FName(TEXT("Banana"))));
	}
	TEST(FNameTest, NamesCanBeMadeFromWorkerThreads)
	{
		std::vector<std::thread> Threads;
		std::vector<int32> Mismatches(8, 0);
		for (int32 Thread = 0; Thread < 8; ++Thread)
			Threads.emplace_back(
			    [Thread, &Mismatches]()
			    {
				    for (int32 Index = 0; Index < 2000; ++Index)
				    {
					    const FString Text = FString::Printf(TEXT("WorkerName%d"), (Index * 7 + Thread) % 97);
					    const FName Name(Text);
					    if (Name != FName(*Text.ToUpper()) || !Name.ToString().Equals(Text, ESearchCase::IgnoreCase))
						    ++Mismatches[Thread];
				    }
			    });
		for (std::thread& Thread : Threads)
			Thread.join();
		for (int32 Count : Mismatches)
			EXPECT_EQ(Count, 0);
	}
} // namespace

#undef LOCTEXT_NAMESPACE
