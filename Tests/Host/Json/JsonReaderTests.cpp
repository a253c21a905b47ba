// The strict reader: top-level kind rules, malformed text, escapes.

#include "JsonTestUtil.h"

#include <gtest/gtest.h>

using namespace JsonTest;

namespace
{
	// True only when the text deserializes as an object and yields a valid pointer.
	bool ReadsAsObject(const TCHAR* Text)
	{
		TSharedPtr<FJsonObject> Object;
		return FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Object) && Object.IsValid();
	}

	bool ReadsAsArray(const TCHAR* Text)
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		// The deserializer's verdict stands alone here, since an empty array such as [] is a valid
		// result with nothing further to check.
		return FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Array);
	}

	// Accepts any top-level kind, including bare strings, numbers and literals, so only this form
	// reads scalar text.
	bool ReadsAsValue(const TCHAR* Text)
	{
		TSharedPtr<FJsonValue> Value;
		return FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Value) && Value.IsValid();
	}
} // namespace

TEST(JsonReader, TopLevelKindRules)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bObject;
		bool bArray;
		bool bValue;
	};
	// Each row gives whether the text reads as an object, as an array and as any value; whitespace
	// around a value is allowed, while empty or blank text reads as nothing.
	const FCase Cases[] = {
	    {TEXT("{}"), true, false, true},        {TEXT(" \r\n\t{\"a\":1} \n"), true, false, true},
	    {TEXT("[]"), false, true, true},        {TEXT("[1,{}]"), false, true, true},
	    {TEXT("\"text\""), false, false, true}, {TEXT("12"), false, false, true},
	    {TEXT("null"), false, false, true},     {TEXT("true"), false, false, true},
	    {TEXT(""), false, false, false},        {TEXT("   "), false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ReadsAsObject(Case.Text), Case.bObject) << Narrow(Case.Text);
		EXPECT_EQ(ReadsAsArray(Case.Text), Case.bArray) << Narrow(Case.Text);
		EXPECT_EQ(ReadsAsValue(Case.Text), Case.bValue) << Narrow(Case.Text);
	}
}

TEST(JsonReader, RejectsMalformedText)
{
	// Each breaks strict JSON: trailing commas, unquoted or single-quoted keys, leading zeros or
	// plus signs, incomplete numbers, NaN, truncated literals, unknown escapes, raw control
	// characters, lone surrogates, bad hex digits, trailing content and comments.
	const TCHAR* Cases[] = {
	    TEXT("{"),
	    TEXT("{\"a\":1,}"),
	    TEXT("[1,2,]"),
	    TEXT("{\"a\" 1}"),
	    TEXT("{a:1}"),
	    TEXT("{'a':1}"),
	    TEXT("{\"a\":01}"),
	    TEXT("{\"a\":+1}"),
	    TEXT("{\"a\":1.}"),
	    TEXT("{\"a\":.5}"),
	    TEXT("{\"a\":1e}"),
	    TEXT("{\"a\":NaN}"),
	    TEXT("{\"a\":tru}"),
	    TEXT("{\"a\":\"unterminated}"),
	    TEXT("{\"a\":\"bad \\x escape\"}"),
	    TEXT("{\"a\":\"raw\ttab\"}"),
	    TEXT("{\"a\":\"\\ud800\"}"),
	    TEXT("{\"a\":\"\\udc00\"}"),
	    TEXT("{\"a\":\"\\u12g4\"}"),
	    TEXT("{} {}"),
	    TEXT("{}x"),
	    TEXT("// comment\n{}"),
	};
	for (const TCHAR* Text : Cases)
	{
		EXPECT_FALSE(ReadsAsValue(Text)) << Narrow(Text);
	}
}

TEST(JsonReader, FailedReadLeavesOutputAndReportsPosition)
{
	// The object is filled beforehand so the test can see that a failed read leaves the caller's
	// pointer as it was.
	TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("keep"), TEXT("me"));
	const TSharedPtr<FJsonObject> Before = Object;
	const auto Reader = TJsonReaderFactory<TCHAR>::Create(TEXT("{\n\"a\": ]"));
	EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object));
	EXPECT_TRUE(Object == Before);
	EXPECT_EQ(Narrow(Reader->GetErrorMessage()).rfind("Line 2, column 6", 0), 0u) << Narrow(Reader->GetErrorMessage());
}

TEST(JsonReader, DeeplyNestedTextIsRefusedNotOverflowed)
{
	FString Deep;
	// One hundred thousand unclosed brackets; the test expects a plain failure rather than a stack
	// exhausted by nesting this deep.
	for (int32 Index = 0; Index < 100000; ++Index)
	{
		Deep += TEXT('[');
	}
	EXPECT_FALSE(ReadsAsValue(*Deep));
}

TEST(JsonReader, DecodesEscapesAndSurrogatePairs)
{
	// The escaped surrogate pair combines into the single character U+1F600, and the escaped slash
	// decodes to a plain slash.
	const TSharedPtr<FJsonObject> Object =
	    ParseObject(TEXT("{\"s\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\u2192\\ud83d\\ude00\\u0041\"}"));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_TRUE(Object->GetStringField(TEXT("s")) == FString(TEXT("\"\\/\b\f\n\r\t\u00e9\u2192\U0001F600A")));
}

TEST(JsonReader, ReadsNumbersAndLiterals)
{
	const TSharedPtr<FJsonObject> Object =
	    ParseObject(TEXT("{\"i\":-12,\"f\":2.5e-3,\"big\":9007199254740993,\"t\":true,\"n\":null,\"z\":-0}"));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_EQ(Object->GetNumberField(TEXT("i")), -12.0);
	EXPECT_DOUBLE_EQ(Object->GetNumberField(TEXT("f")), 0.0025);
	// 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; it rounds to 2^53.
	EXPECT_EQ(Object->GetNumberField(TEXT("big")), 9007199254740992.0);
	EXPECT_TRUE(Object->GetBoolField(TEXT("t")));
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("n")));
	// Negative zero reads as a number equal to zero.
	EXPECT_EQ(Object->GetNumberField(TEXT("z")), 0.0);
}

TEST(JsonReader, DuplicateKeysKeepTheLastValueAtTheFirstPosition)
{
	// A matches a regardless of case: it replaces the value 1 with 3 but keeps the first spelling
	// and position, leaving two fields.
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"a\":1,\"b\":2,\"A\":3}"));
	ASSERT_TRUE(Object.IsValid());
	EXPECT_EQ(Object->Values.Num(), 2);
	EXPECT_EQ(Object->GetNumberField(TEXT("a")), 3.0);
	EXPECT_EQ(Narrow(Condensed(Object.ToSharedRef())), "{\"a\":3,\"b\":2}");
}
