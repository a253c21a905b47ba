// FJsonObject: case-insensitive look-up, insertion order, typed getters and their conversions.

#include "JsonTestUtil.h"

#include "Host/HostLogCapture.h"

#include <gtest/gtest.h>
#include <type_traits>
#include <utility>

using namespace JsonTest;

TEST(JsonObject, LookupIgnoresCaseAndKeepsInsertionOrder)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("Zeta"), TEXT("z"));
	Object->SetStringField(TEXT("alpha"), TEXT("a"));
	Object->SetNumberField(TEXT("Mid"), 1);
	// Setting ZETA after Zeta overwrites the same field: the look-up below returns z2, yet the key
	// keeps its first spelling and its place, so the order stays Zeta, alpha, Mid.
	Object->SetStringField(TEXT("ZETA"), TEXT("z2"));

	FString Value;
	EXPECT_TRUE(Object->TryGetStringField(TEXT("zeta"), Value));
	EXPECT_TRUE(Value == FString(TEXT("z2")));
	EXPECT_TRUE(Object->HasField(TEXT("ALPHA")));
	EXPECT_TRUE(Object->HasTypedField<EJson::Number>(TEXT("mid")));
	// The typed check follows the stored kind only: a number is not a string here, even though the
	// string getter converts numbers, as ScalarConversions shows.
	EXPECT_FALSE(Object->HasTypedField<EJson::String>(TEXT("mid")));

	std::string Keys;
	for (const auto& Pair : Object->Values)
	{
		Keys += Narrow(Pair.Key) + ",";
	}
	EXPECT_EQ(Keys, "Zeta,alpha,Mid,");

	// Removal also ignores case; a field added afterwards goes to the end, after Mid, as the
	// condensed output shows.
	Object->RemoveField(TEXT("ALPHA"));
	EXPECT_FALSE(Object->HasField(TEXT("alpha")));
	Object->SetBoolField(TEXT("New"), true);
	EXPECT_EQ(Narrow(Condensed(Object)), "{\"Zeta\":\"z2\",\"Mid\":1,\"New\":true}");
}

TEST(JsonObject, TryGettersFailOnMissingNullAndWrongKindLeavingOutputs)
{
	const TSharedPtr<FJsonObject> Object =
	    ParseObject(TEXT("{\"s\":\"text\",\"n\":null,\"num\":4,\"obj\":{},\"arr\":[]}"));
	ASSERT_TRUE(Object.IsValid());

	// Sentinel outputs: each must survive every failed call below, which proves a failed getter
	// leaves its output untouched.
	FString String = TEXT("unchanged");
	double Number = -7;
	bool Bool = true;
	const TSharedPtr<FJsonObject>* ObjectOut = nullptr;
	const TArray<TSharedPtr<FJsonValue>>* ArrayOut = nullptr;
	// missing has no field at all and n holds JSON null; every getter refuses both alike.
	for (const TCHAR* Name : {TEXT("missing"), TEXT("n")})
	{
		EXPECT_FALSE(Object->TryGetStringField(Name, String));
		EXPECT_FALSE(Object->TryGetNumberField(Name, Number));
		EXPECT_FALSE(Object->TryGetBoolField(Name, Bool));
		EXPECT_FALSE(Object->TryGetObjectField(Name, ObjectOut));
		EXPECT_FALSE(Object->TryGetArrayField(Name, ArrayOut));
	}
	// Object and array fields are not interchangeable, and the string text is neither an object
	// nor numeric text a number can be parsed from.
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("arr"), ObjectOut));
	EXPECT_FALSE(Object->TryGetArrayField(TEXT("obj"), ArrayOut));
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("s"), ObjectOut));
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("s"), Number));
	EXPECT_TRUE(String == FString(TEXT("unchanged")));
	EXPECT_EQ(Number, -7);
	EXPECT_TRUE(Bool);
	EXPECT_EQ(ObjectOut, nullptr);
	EXPECT_EQ(ArrayOut, nullptr);

	// Mixed-case names still find the fields once the requested kind matches.
	EXPECT_TRUE(Object->TryGetObjectField(TEXT("OBJ"), ObjectOut));
	EXPECT_TRUE(Object->TryGetArrayField(TEXT("Arr"), ArrayOut));
}

TEST(JsonObject, ScalarConversions)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(
	    TEXT("{\"whole\":4096,\"frac\":0.1,\"numtext\":\"12.5\",\"word\":\"abc\",\"flag\":true,\"truetext\":\"TRUE\","
	         "\"neg\":-2.9,\"huge\":1e30}"));
	ASSERT_TRUE(Object.IsValid());

	FString String;
	// The string getter renders numbers and booleans as text: 4096 without a fraction, 0.1 as
	// written, true in lower case.
	EXPECT_TRUE(Object->TryGetStringField(TEXT("whole"), String));
	EXPECT_EQ(Narrow(String), "4096");
	EXPECT_TRUE(Object->TryGetStringField(TEXT("frac"), String));
	EXPECT_EQ(Narrow(String), "0.1");
	EXPECT_TRUE(Object->TryGetStringField(TEXT("flag"), String));
	EXPECT_EQ(Narrow(String), "true");

	double Number = 0;
	// The number getter parses string contents: 12.5 comes from the text, while abc is refused.
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("numtext"), Number));
	EXPECT_EQ(Number, 12.5);
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("word"), Number));

	bool Bool = false;
	// The upper-case text TRUE reads as true, while a word such as abc is refused.
	EXPECT_TRUE(Object->TryGetBoolField(TEXT("truetext"), Bool));
	EXPECT_TRUE(Bool);
	EXPECT_FALSE(Object->TryGetBoolField(TEXT("word"), Bool));

	int32 Int = 0;
	// Integer outputs truncate toward zero, so -2.9 becomes -2; 1e30 lies beyond int32 and is
	// refused rather than wrapped.
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("neg"), Int));
	EXPECT_EQ(Int, -2);
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("huge"), Int));
	int64 Int64 = 0;
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("whole"), Int64));
	EXPECT_EQ(Int64, 4096);
	// GetIntegerField truncates the same way as the int32 try-getter.
	EXPECT_EQ(Object->GetIntegerField(TEXT("neg")), -2);
}

TEST(JsonObject, PlainGettersGiveDefaultsAndComplainWhenMissing)
{
	// The capture must exist before the getters run so it records the errors they log.
	FHostLogCapture Capture;
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	EXPECT_TRUE(Object->GetStringField(TEXT("id")).IsEmpty());
	EXPECT_EQ(Object->GetNumberField(TEXT("count")), 0.0);
	EXPECT_FALSE(Object->GetBoolField(TEXT("flag")));
	EXPECT_FALSE(Object->GetObjectField(TEXT("obj")).IsValid());
	EXPECT_EQ(Object->GetArrayField(TEXT("arr")).Num(), 0);
	// Each of the five plain getters returns an empty or default value on a missing field and logs
	// one LogJson error, so the count is exactly five.
	EXPECT_EQ(Capture.Count(TEXT("LogJson"), ELogVerbosity::Error), 5);
}

TEST(JsonObject, NullObjectFieldIsStoredAsNull)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	// Passing null does not drop the field: it is stored as a JSON null and written out as null.
	Object->SetObjectField(TEXT("o"), nullptr);
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("o")));
	EXPECT_EQ(Narrow(Condensed(Object)), "{\"o\":null}");
}

namespace
{
	// Detection trait: true only when TryGetObjectField accepts an lvalue of OutType as its output
	// argument.
	template <typename OutType, typename = void> struct TTakesObjectFieldInto : std::false_type
	{
	};
	template <typename OutType>
	struct TTakesObjectFieldInto<OutType, std::void_t<decltype(std::declval<const FJsonObject&>().TryGetObjectField(
	                                          std::declval<const FString&>(), std::declval<OutType&>()))>>
	    : std::true_type
	{
	};

	// Detection trait: true only when FJsonSerializer::Serialize accepts a const ObjectType
	// together with a shared reference to the default writer.
	template <typename ObjectType, typename = void> struct TSerializes : std::false_type
	{
	};
	template <typename ObjectType>
	struct TSerializes<ObjectType, std::void_t<decltype(FJsonSerializer::Serialize(
	                                   std::declval<const ObjectType&>(), std::declval<TSharedRef<TJsonWriter<>>>()))>>
	    : std::true_type
	{
	};
} // namespace

// As in the engine, an object member is only handed out through a pointer to the stored pointer, and only an
// object known to exist is written: code that passes a possibly-null object must check it and say so.
TEST(JsonObject, ObjectMembersAndWritesTakeOnlyTheEngineForms)
{
	// The output is a pointer to the stored shared pointer, not a copy of the shared pointer.
	static_assert(TTakesObjectFieldInto<const TSharedPtr<FJsonObject>*>::value);
	static_assert(!TTakesObjectFieldInto<TSharedPtr<FJsonObject>>::value);
	// Serialize takes a non-null shared reference or an array of values, but not a shared pointer
	// that might be null.
	static_assert(TSerializes<TSharedRef<FJsonObject>>::value);
	static_assert(!TSerializes<TSharedPtr<FJsonObject>>::value);
	static_assert(TSerializes<TArray<TSharedPtr<FJsonValue>>>::value);
}
