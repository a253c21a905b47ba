// FJsonObjectConverter: key casing, case-insensitive reading, kinds, failures.

#include "ConverterTestTypes.h"

#include "Host/HostLogCapture.h"
#include "JsonObjectConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Keeps only the low byte of each character. That is enough here because every string compared
	// through it is ASCII.
	std::string Narrow(const FString& Text)
	{
		std::string Out;
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			Out += char(Text[Index]);
		}
		return Out;
	}

	FConverterSession MakeSession()
	{
		FConverterSession Session;
		Session.ServerUrl = TEXT("https://review.example");
		Session.SessionId = TEXT("s-1");
		// UserId holds quotes, so written JSON must escape them and reading must restore them.
		Session.UserId = TEXT("u \"7\"");
		Session.DisplayName = TEXT("Ana");
		return Session;
	}
} // namespace

TEST(JsonObjectConverter, WritesLowerCamelKeysPrettyByDefault)
{
	const FConverterSession Session = MakeSession();
	FString Text;
	// The final argument picks pretty (true) or condensed (false) output. Keys are the registered
	// property names with the first letter lowered, so ServerUrl becomes serverUrl.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FConverterSession::StaticStruct(), &Session, Text, 0, 0,
	                                                            0, nullptr, true));
	EXPECT_EQ(Narrow(Text), "{\r\n\t\"serverUrl\": \"https://review.example\",\r\n\t\"sessionId\": \"s-1\",\r\n"
	                        "\t\"userId\": \"u \\\"7\\\"\",\r\n\t\"displayName\": \"Ana\"\r\n}");

	FString Condensed;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(MakeSession(), Condensed, 0, 0, 0, nullptr, false));
	EXPECT_EQ(Narrow(Condensed), "{\"serverUrl\":\"https://review.example\",\"sessionId\":\"s-1\",\"userId\":\"u "
	                             "\\\"7\\\"\",\"displayName\":\"Ana\"}");
}

TEST(JsonObjectConverter, RoundTripRestoresEveryField)
{
	FString Text;
	// Written with default arguments, then read back field by field, including the escaped quotes
	// in UserId.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(MakeSession(), Text));
	FConverterSession Read;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct<FConverterSession>(Text, &Read, 0, 0));
	const FConverterSession Expected = MakeSession();
	EXPECT_EQ(Narrow(Read.ServerUrl), Narrow(Expected.ServerUrl));
	EXPECT_EQ(Narrow(Read.SessionId), Narrow(Expected.SessionId));
	EXPECT_EQ(Narrow(Read.UserId), Narrow(Expected.UserId));
	EXPECT_EQ(Narrow(Read.DisplayName), Narrow(Expected.DisplayName));
}

TEST(JsonObjectConverter, ReadingIgnoresCaseAndUnknownKeysAndKeepsMissingFields)
{
	FConverterSession Session;
	Session.DisplayName = TEXT("kept");
	// Keys match fields regardless of case, and the unknown key is ignored. DisplayName is absent
	// from the text, so it keeps the value it had before the call instead of being reset.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(
	    TEXT("{\"SERVERURL\": \"a\", \"sessionid\": \"b\", \"UserId\": \"c\", \"somethingElse\": [1, 2]}"), &Session, 0,
	    0));
	EXPECT_EQ(Narrow(Session.ServerUrl), "a");
	EXPECT_EQ(Narrow(Session.SessionId), "b");
	EXPECT_EQ(Narrow(Session.UserId), "c");
	EXPECT_EQ(Narrow(Session.DisplayName), "kept");
}

TEST(JsonObjectConverter, NonObjectTextFailsWithoutTouchingTheStructOrLoggingIt)
{
	// None of these is a complete JSON object: empty text, an array, a bare string, an object
	// missing its closing brace, and plain words. The object missing its brace does carry a
	// sessionId.
	const TCHAR* Cases[] = {TEXT(""), TEXT("[]"), TEXT("\"text\""), TEXT("{\"sessionId\": \"secret\""),
	                        TEXT("not json")};
	for (const TCHAR* Text : Cases)
	{
		// A fresh capture and session in each pass keep the cases independent. The call must fail
		// before any field is set, so SessionId stays "s-1". The value from the unfinished object
		// must not show up in the log.
		FHostLogCapture Capture;
		FConverterSession Session = MakeSession();
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Session, 0, 0)) << Narrow(Text);
		EXPECT_EQ(Narrow(Session.SessionId), "s-1");
		EXPECT_FALSE(Capture.ContainsMessage(TEXT("secret")));
	}
}

TEST(JsonObjectConverter, EveryKindRoundTrips)
{
	FConverterEverything Source;
	Source.bFlag = true;
	Source.Count = -12;
	Source.Hash = 2835146853LL;
	Source.Scale = 0.5f;
	Source.Ratio = 0.1;
	Source.Tag = FName(TEXT("Marked"));
	Source.Mode = EConverterMode::Careful;
	Source.Origin = {3, 4};
	Source.Path.Add({1, 2});
	Source.Path.Add({5, 6});
	Source.Words.Add(TEXT("a"));
	Source.Scratch = TEXT("skip me");

	FString Text;
	// CPF_Transient is passed as the skip flag, which drops Scratch from the expected text. bFlag
	// keeps its spelling while the other keys lose their capital. FName and enum values are
	// written as strings, the enum by its name. The int64 past int32 range is written exactly, and
	// the double 0.1 in 17 digits.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Source, Text, 0, CPF_Transient, 0, nullptr, false));
	EXPECT_EQ(Narrow(Text),
	          "{\"bFlag\":true,\"count\":-12,\"hash\":2835146853,\"scale\":0.5,\"ratio\":0.10000000000000001,"
	          "\"tag\":\"Marked\",\"mode\":\"Careful\",\"origin\":{\"x\":3,\"y\":4},"
	          "\"path\":[{\"x\":1,\"y\":2},{\"x\":5,\"y\":6}],\"words\":[\"a\"]}");

	FConverterEverything Read;
	// Path is filled beforehand with one point. Reading yields exactly two, so an array is
	// replaced, not appended to.
	Read.Path.Add({9, 9});
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Read, 0, 0));
	EXPECT_TRUE(Read.bFlag);
	EXPECT_EQ(Read.Count, -12);
	EXPECT_EQ(Read.Hash, 2835146853LL);
	EXPECT_EQ(Read.Scale, 0.5f);
	EXPECT_EQ(Read.Ratio, 0.1);
	EXPECT_TRUE(Read.Tag == FName(TEXT("Marked")));
	EXPECT_EQ(Read.Mode, EConverterMode::Careful);
	EXPECT_TRUE(Read.Origin == (FConverterPoint{3, 4}));
	ASSERT_EQ(Read.Path.Num(), 2);
	EXPECT_TRUE(Read.Path[1] == (FConverterPoint{5, 6}));
	ASSERT_EQ(Read.Words.Num(), 1);
	EXPECT_TRUE(Read.Scratch.IsEmpty());
}

TEST(JsonObjectConverter, MembersThatCannotBeConvertedFail)
{
	// Each case fails: a string for an int32, an unknown enum name, a number for a struct, an
	// object for an array, a string for a bool, and 1e12, which is past int32 range.
	const TCHAR* Cases[] = {
	    TEXT("{\"count\": \"many\"}"),  TEXT("{\"mode\": \"Sideways\"}"), TEXT("{\"origin\": 5}"),
	    TEXT("{\"path\": {\"x\": 1}}"), TEXT("{\"bFlag\": \"maybe\"}"),   TEXT("{\"count\": 1e12}"),
	};
	for (const TCHAR* Text : Cases)
	{
		FConverterEverything Read;
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Read, 0, 0)) << Narrow(Text);
	}
	FConverterEverything Read;
	// A null value succeeds and leaves Count at its default of 0. The number 1 is taken as the
	// enum's underlying value, which is Fast.
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(TEXT("{\"count\": null, \"mode\": 1}"), &Read, 0, 0));
	EXPECT_EQ(Read.Count, 0);
	EXPECT_EQ(Read.Mode, EConverterMode::Fast);
}
