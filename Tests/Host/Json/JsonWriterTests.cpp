// The pretty and condensed writers, byte for byte.

#include "JsonTestUtil.h"

#include <gtest/gtest.h>

using namespace JsonTest;

// Pretty output puts a CRLF after each opening brace and member, indents each nesting level with
// one tab, and writes a space after each colon. It writes nothing after the final closing brace.
// Members come out in the order they were set.
TEST(JsonWriter, FlatObjectIsCrLfTabbedWithoutTrailingNewline)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("id"), TEXT("p1"));
	Object->SetStringField(TEXT("name"), TEXT("Chair"));
	EXPECT_EQ(Narrow(Pretty(Object)), "{\r\n\t\"id\": \"p1\",\r\n\t\"name\": \"Chair\"\r\n}");
}

TEST(JsonWriter, NestedObjectsAndArrays)
{
	const TSharedRef<FJsonObject> Inner = MakeShared<FJsonObject>();
	Inner->SetNumberField(TEXT("x"), 1);
	Inner->SetBoolField(TEXT("ok"), true);

	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Add(MakeShared<FJsonValueNumber>(2));
	Elements.Add(MakeShared<FJsonValueString>(TEXT("s")));
	Elements.Add(MakeShared<FJsonValueObject>(Inner));
	Elements.Add(MakeShared<FJsonValueNull>());

	const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetObjectField(TEXT("inner"), Inner);
	Root->SetArrayField(TEXT("list"), Elements);
	Root->SetBoolField(TEXT("last"), false);

	// Inner appears twice, once as a field and once as an array element, and each copy is written
	// in full at its own depth. The array copy therefore has its members three tabs deep and its
	// closing brace two tabs deep.
	const std::string Expected = "{\r\n"
	                             "\t\"inner\": {\r\n"
	                             "\t\t\"x\": 1,\r\n"
	                             "\t\t\"ok\": true\r\n"
	                             "\t},\r\n"
	                             "\t\"list\": [\r\n"
	                             "\t\t2,\r\n"
	                             "\t\t\"s\",\r\n"
	                             "\t\t{\r\n"
	                             "\t\t\t\"x\": 1,\r\n"
	                             "\t\t\t\"ok\": true\r\n"
	                             "\t\t},\r\n"
	                             "\t\tnull\r\n"
	                             "\t],\r\n"
	                             "\t\"last\": false\r\n"
	                             "}";
	EXPECT_EQ(Narrow(Pretty(Root)), Expected);
	// Condensed output writes the same tokens in the same order with no whitespace at all, not
	// even after a colon.
	EXPECT_EQ(Narrow(Condensed(Root)),
	          "{\"inner\":{\"x\":1,\"ok\":true},\"list\":[2,\"s\",{\"x\":1,\"ok\":true},null],\"last\":false}");
}

// An empty object or array has no members to indent. The pretty writer keeps it on one line as
// bare braces or brackets, both at top level and as a field value.
TEST(JsonWriter, EmptyObjectsAndArraysStayOnOneLine)
{
	const TSharedRef<FJsonObject> Empty = MakeShared<FJsonObject>();
	EXPECT_EQ(Narrow(Pretty(Empty)), "{}");

	const TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetObjectField(TEXT("o"), MakeShared<FJsonObject>());
	Root->SetArrayField(TEXT("a"), TArray<TSharedPtr<FJsonValue>>());
	EXPECT_EQ(Narrow(Pretty(Root)), "{\r\n\t\"o\": {},\r\n\t\"a\": []\r\n}");
}

TEST(JsonWriter, TopLevelArray)
{
	TArray<TSharedPtr<FJsonValue>> Elements;
	Elements.Add(MakeShared<FJsonValueNumber>(1));
	Elements.Add(MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>()));
	FString Out;
	// TJsonWriterFactory<> with no template arguments produces the CRLF and tab layout expected
	// below, and Serialize accepts an array of values as the root. The nested empty array follows
	// the one-line rule.
	const auto Writer = TJsonWriterFactory<>::Create(&Out);
	ASSERT_TRUE(FJsonSerializer::Serialize(Elements, Writer));
	EXPECT_EQ(Narrow(Out), "[\r\n\t1,\r\n\t[]\r\n]");
}

TEST(JsonWriter, Numbers)
{
	struct FCase
	{
		double Value;
		const char* Text;
	};
	// Integral doubles print with no fraction or exponent, even past int32 (2835146853) and up to
	// 2^53 (9007199254740992). 1e21 switches to exponent form. Other values match 17 significant
	// digits with trailing zeros dropped: 0.1 gives 0.10000000000000001 and 100.1 gives
	// 100.09999999999999. For 0.01 every digit after the 1 up to the 17th is zero, so only "0.01"
	// remains.
	const FCase Cases[] = {
	    {0.0, "0"},
	    {-1.0, "-1"},
	    {0.1, "0.10000000000000001"},
	    {1e21, "1e+21"},
	    {9007199254740992.0, "9007199254740992"},
	    {4096.0, "4096"},
	    {2835146853.0, "2835146853"},
	    {100.1, "100.09999999999999"},
	    {3.33, "3.3300000000000001"},
	    {0.01, "0.01"},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetNumberField(TEXT("n"), Case.Value);
		// Streaming Case.Text into the failure message identifies which entry of the loop failed.
		EXPECT_EQ(Narrow(Pretty(Object)), std::string("{\r\n\t\"n\": ") + Case.Text + "\r\n}") << Case.Text;
	}
}

TEST(JsonWriter, StringEscapes)
{
	struct FCase
	{
		const TCHAR* Value;
		const char* Written;
	};
	const FCase Cases[] = {
	    {TEXT("say \"hi\""), "\"say \\\"hi\\\"\""},
	    {TEXT("C:\\dir\\file"), "\"C:\\\\dir\\\\file\""},
	    {TEXT("a\nb\rc\td\be\ff"), "\"a\\nb\\rc\\td\\be\\ff\""},
	    {TEXT("\x01\x1f"), "\"\\u0001\\u001f\""},
	    {TEXT("a/b"), "\"a/b\""},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("s"), Case.Value);
		EXPECT_EQ(Narrow(Condensed(Object)), std::string("{\"s\":") + Case.Written + "}") << Case.Written;
	}
}

TEST(JsonWriter, NonAsciiIsWrittenAsIs)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("s"), TEXT("caf\u00e9 \u2192 \U0001F600"));
	const FString Out = Condensed(Object);
	EXPECT_TRUE(Out == FString(TEXT("{\"s\":\"caf\u00e9 \u2192 \U0001F600\"}")));
}

TEST(JsonWriter, KeysAreEscapedToo)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// A key goes through the same escaping as a string value.
	Object->SetStringField(TEXT("a\"b"), TEXT("v"));
	EXPECT_EQ(Narrow(Condensed(Object)), "{\"a\\\"b\":\"v\"}");
}

TEST(JsonWriter, HandWrittenDocumentWithInitialIndent)
{
	FString Out;
	// The second Create argument is a starting indent level. With 1, members get two tabs, array
	// items three, and the closing brace one, while the opening brace is written with no indent.
	// Typed overloads write the int64 value 1 << 40 exactly as 1099511627776. Inside an array,
	// WriteValue takes no key.
	const auto Writer = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Out, 1);
	Writer->WriteObjectStart();
	Writer->WriteValue(TEXT("name"), TEXT("x"));
	Writer->WriteValue(TEXT("count"), 3);
	Writer->WriteValue(TEXT("big"), int64(1) << 40);
	Writer->WriteArrayStart(TEXT("items"));
	Writer->WriteValue(TEXT("a"));
	Writer->WriteValue(true);
	Writer->WriteNull();
	Writer->WriteArrayEnd();
	Writer->WriteObjectEnd();
	// Close succeeds here because every start call has a matching end call.
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Narrow(Out), "{\r\n\t\t\"name\": \"x\",\r\n\t\t\"count\": 3,\r\n\t\t\"big\": 1099511627776,\r\n"
	                       "\t\t\"items\": [\r\n\t\t\t\"a\",\r\n\t\t\ttrue,\r\n\t\t\tnull\r\n\t\t]\r\n\t}");
}

TEST(JsonWriter, CloseReportsUnclosedScopes)
{
	FString Out;
	const auto Writer = TJsonWriterFactory<>::Create(&Out);
	Writer->WriteObjectStart();
	// The object is started and never ended, so Close must report failure.
	EXPECT_FALSE(Writer->Close());
}

TEST(JsonWriter, PrettyOutputReadsBackToAnEqualObject)
{
	const TSharedPtr<FJsonObject> Original = ParseObject(
	    TEXT("{\"a\": [1, 2.5, {\"b\": null}], \"c\": \"\\u00e9\\n\", \"d\": {\"e\": [], \"f\": {}}, \"g\": 0.1}"));
	ASSERT_TRUE(Original.IsValid());
	const TSharedPtr<FJsonObject> Reread = ParseObject(Pretty(Original.ToSharedRef()));
	ASSERT_TRUE(Reread.IsValid());
	EXPECT_TRUE(FJsonValue::CompareEqual(FJsonValueObject(Original), FJsonValueObject(Reread)));
}
