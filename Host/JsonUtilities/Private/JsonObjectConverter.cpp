/*
 * Converts reflected struct data to JSON text and back. Export runs from UStructToJsonObjectString
 * through UStructToJsonObject and UStructToJsonAttributes to UPropertyToJsonValue for each
 * property, recursing into arrays and nested structs. Import runs the other way, from
 * JsonObjectStringToUStruct through JsonObjectToUStruct and JsonAttributesToUStruct to
 * JsonValueToUProperty. Both directions filter properties with the same CheckFlags and SkipFlags
 * test. Export logs and skips a property it cannot convert, while import stops at the first
 * failure and reports it through Fail.
 */
#include "JsonObjectConverter.h"

#include "JsonGlobals.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "UObject/UObjectGlobals.h"

#include <cwctype>

namespace
{
	// A property is kept only when it has at least one of CheckFlags (any property passes when
	// CheckFlags is 0) and none of SkipFlags. A SkipFlags of 0 skips nothing, because
	// HasAnyPropertyFlags(0) is false.
	bool ShouldSkip(const FProperty* Property, int64 CheckFlags, int64 SkipFlags)
	{
		return (CheckFlags != 0 && !Property->HasAnyPropertyFlags(EPropertyFlags(CheckFlags))) ||
		       Property->HasAnyPropertyFlags(EPropertyFlags(SkipFlags));
	}

	// Logs the reason, copies it to OutFailReason when a pointer is given, and returns false so
	// callers can return its result directly.
	bool Fail(FText* OutFailReason, const FString& Reason)
	{
		UE_LOG(LogJson, Warning, TEXT("JsonObjectConverter: %s"), *Reason);
		if (OutFailReason)
		{
			*OutFailReason = FText::FromString(Reason);
		}
		return false;
	}

	// Serialize closes the writer by default, so the second Close only reports the same result
	// again. bOk is false when an object or array was left open. Indent shifts every
	// pretty-printed line by that many tabs; the condensed policy writes no tabs.
	template <class PrintPolicy> bool WriteObject(const TSharedRef<FJsonObject>& Object, FString& Out, int32 Indent)
	{
		const auto Writer = TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Out, Indent);
		const bool bOk = FJsonSerializer::Serialize(Object, Writer);
		Writer->Close();
		return bOk;
	}
} // namespace

// Lowercases only the first character, so "ServerUrl" becomes "serverUrl". The length check keeps
// an empty name from indexing position 0.
FString FJsonObjectConverter::StandardizeCase(const FString& StringIn)
{
	FString Result = StringIn;
	if (Result.Len() > 0)
	{
		Result[0] = TCHAR(std::towlower(Result[0]));
	}
	return Result;
}

// The order of the casts matters: the callback runs first and may return a null pointer to fall
// back to the built-in forms, and enum properties are tested before plain numeric ones. The result
// is a null pointer when the property has no JSON form.
TSharedPtr<FJsonValue> FJsonObjectConverter::UPropertyToJsonValue(FProperty* Property, const void* Value,
                                                                  int64 CheckFlags, int64 SkipFlags,
                                                                  const CustomExportCallback* ExportCb,
                                                                  FProperty* OuterProperty)
{
	if (ExportCb && *ExportCb)
	{
		if (TSharedPtr<FJsonValue> Custom = (*ExportCb)(Property, Value))
		{
			return Custom;
		}
	}
	if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		const int64 Number = EnumProperty->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value);
		if (EnumProperty->GetEnum())
		{
			return MakeShared<FJsonValueString>(EnumProperty->GetEnum()->GetNameStringByValue(Number));
		}
		return MakeShared<FJsonValueNumber>(double(Number));
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		// A numeric property tied to an enum, such as a byte enum, is written as the enumerator's
		// name rather than its number.
		if (UEnum* Enum = Numeric->GetIntPropertyEnum())
		{
			return MakeShared<FJsonValueString>(Enum->GetNameStringByValue(Numeric->GetSignedIntPropertyValue(Value)));
		}
		if (Numeric->IsFloatingPoint())
		{
			return MakeShared<FJsonValueNumber>(Numeric->GetFloatingPointPropertyValue(Value));
		}
		// Integers pass through a signed int64 into a double, so magnitudes above 2^53 lose
		// precision in the JSON number.
		return MakeShared<FJsonValueNumber>(double(Numeric->GetSignedIntPropertyValue(Value)));
	}
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		return MakeShared<FJsonValueBoolean>(Bool->GetPropertyValue(Value));
	}
	if (const FStrProperty* String = CastField<FStrProperty>(Property))
	{
		return MakeShared<FJsonValueString>(String->GetPropertyValue(Value));
	}
	if (const FNameProperty* Name = CastField<FNameProperty>(Property))
	{
		return MakeShared<FJsonValueString>(Name->GetPropertyValue(Value).ToString());
	}
	if (const FTextProperty* Text = CastField<FTextProperty>(Property))
	{
		return MakeShared<FJsonValueString>(Text->GetPropertyValue(Value).ToString());
	}
	if (FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		TArray<TSharedPtr<FJsonValue>> Elements;
		FScriptArrayHelper Helper(Array, Value);
		// An element with no JSON form is dropped, so the JSON array can be shorter than the
		// property's array and later indices shift down.
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			if (TSharedPtr<FJsonValue> Element =
			        UPropertyToJsonValue(Array->Inner, Helper.GetRawPtr(Index), CheckFlags, SkipFlags, ExportCb, Array))
			{
				Elements.Add(Element);
			}
		}
		return MakeShared<FJsonValueArray>(Elements);
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		// A struct property without a struct definition has no JSON form, just like an unsupported
		// kind.
		if (!Struct->Struct)
		{
			return TSharedPtr<FJsonValue>();
		}
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		// Nested members are filtered by the same flags and callback. The result is ignored
		// because it is false only for null definitions or data.
		UStructToJsonObject(Struct->Struct, Value, Object, CheckFlags, SkipFlags, ExportCb);
		return MakeShared<FJsonValueObject>(Object);
	}
	if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
	{
		// An empty object reference becomes JSON null; any other reference becomes its path name
		// string, which the import side looks up again.
		UObject* Object = ObjectProperty->GetObjectPropertyValue(Value);
		if (!Object)
		{
			return MakeShared<FJsonValueNull>();
		}
		return MakeShared<FJsonValueString>(Object->GetPathName());
	}
	return TSharedPtr<FJsonValue>();
}

bool FJsonObjectConverter::UStructToJsonAttributes(const UStruct* StructDefinition, const void* Struct,
                                                   TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes,
                                                   int64 CheckFlags, int64 SkipFlags,
                                                   const CustomExportCallback* ExportCb)
{
	// Null definitions or data fail without logging and add nothing to the map.
	if (!StructDefinition || !Struct)
	{
		return false;
	}
	for (TFieldIterator<FProperty> It(StructDefinition); It; ++It)
	{
		FProperty* Property = *It;
		if (ShouldSkip(Property, CheckFlags, SkipFlags))
		{
			continue;
		}
		TSharedPtr<FJsonValue> Value = UPropertyToJsonValue(Property, Property->ContainerPtrToValuePtr<void>(Struct),
		                                                    CheckFlags, SkipFlags, ExportCb);
		if (!Value.IsValid())
		{
			UE_LOG(LogJson, Warning, TEXT("JsonObjectConverter: property %s has no JSON form"), *Property->GetName());
			continue;
		}
		// Map keys have a lowercase first letter. Add replaces an existing entry, so when two keys
		// match, the later property wins.
		OutJsonAttributes.Add(StandardizeCase(Property->GetName()), Value);
	}
	return true;
}

bool FJsonObjectConverter::UStructToJsonObject(const UStruct* StructDefinition, const void* Struct,
                                               TSharedRef<FJsonObject> OutJsonObject, int64 CheckFlags, int64 SkipFlags,
                                               const CustomExportCallback* ExportCb)
{
	// Members are added to OutJsonObject's existing Values; members under other keys are kept.
	return UStructToJsonAttributes(StructDefinition, Struct, OutJsonObject->Values, CheckFlags, SkipFlags, ExportCb);
}

bool FJsonObjectConverter::UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct,
                                                     FString& OutJsonString, int64 CheckFlags, int64 SkipFlags,
                                                     int32 Indent, const CustomExportCallback* ExportCb,
                                                     bool bPrettyPrint)
{
	// The text is built in a local string, so OutJsonString is replaced only on success and left
	// untouched on failure.
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	if (!UStructToJsonObject(StructDefinition, Struct, Object, CheckFlags, SkipFlags, ExportCb))
	{
		return false;
	}
	FString Text;
	const bool bOk = bPrettyPrint ? WriteObject<TPrettyJsonPrintPolicy<TCHAR>>(Object, Text, Indent)
	                              : WriteObject<TCondensedJsonPrintPolicy<TCHAR>>(Object, Text, Indent);
	if (bOk)
	{
		OutJsonString = Text;
	}
	return bOk;
}

bool FJsonObjectConverter::JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property,
                                                void* OutValue, int64 CheckFlags, int64 SkipFlags, bool bStrictMode,
                                                FText* OutFailReason)
{
	// This check comes before any kind test, so a null or missing value is accepted for every
	// property type, even in strict mode.
	if (!JsonValue.IsValid() || JsonValue->IsNull())
	{
		// JSON null leaves the value as it was.
		return true;
	}
	const FString Name = Property->GetName();
	if (FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		FString Text;
		int64 Number = 0;
		// A string is looked up as an enumerator name; a numeric string such as "3" fails here
		// when the enum is known. Without an enum, or for a non-string value, the int64 rules
		// apply: 2.9 becomes 2 and true becomes 1.
		if (JsonValue->Type == EJson::String && EnumProperty->GetEnum() && JsonValue->TryGetString(Text))
		{
			Number = EnumProperty->GetEnum()->GetValueByNameString(Text);
			if (Number == INDEX_NONE)
			{
				return Fail(OutFailReason, FString::Printf(TEXT("'%s' is not a value of %s"), *Text, *Name));
			}
		}
		else if (!JsonValue->TryGetNumber(Number))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs an enumerator name"), *Name));
		}
		EnumProperty->GetUnderlyingProperty()->SetIntPropertyValue(OutValue, Number);
		return true;
	}
	if (FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		UEnum* Enum = Numeric->GetIntPropertyEnum();
		FString Text;
		// A string names an enumerator only when the property has an enum; otherwise it falls
		// through to the number rules below, so "12" is read as 12.
		if (Enum && JsonValue->Type == EJson::String && JsonValue->TryGetString(Text))
		{
			const int64 Number = Enum->GetValueByNameString(Text);
			if (Number == INDEX_NONE)
			{
				return Fail(OutFailReason, FString::Printf(TEXT("'%s' is not a value of %s"), *Text, *Name));
			}
			Numeric->SetIntPropertyValue(OutValue, Number);
			return true;
		}
		double Number = 0.0;
		if (!JsonValue->TryGetNumber(Number))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs a number"), *Name));
		}
		if (Numeric->IsFloatingPoint())
		{
			Numeric->SetFloatingPointPropertyValue(OutValue, Number);
		}
		else
		{
			// The value must fit the property's own integer type, not just int64.
			int64 Whole = 0;
			// The property writes only its own width into Scratch, and reading it back shows
			// whether the value survived. For an int8 property, 300 stores as 44 and reads back as
			// 44, which is not 300, so it fails. For a uint32 property, -1 reads back as
			// 4294967295 and fails. A fractional value such as 2.7 is stored as 2.
			uint64 Scratch = 0;
			if (JsonValue->TryGetNumber(Whole))
			{
				Numeric->SetIntPropertyValue(&Scratch, Whole);
			}
			// The second TryGetNumber also catches a value that was not finite or was outside the
			// int64 range, where the first call failed and Scratch stayed 0.
			if (!JsonValue->TryGetNumber(Whole) || Numeric->GetSignedIntPropertyValue(&Scratch) != Whole)
			{
				return Fail(OutFailReason, FString::Printf(TEXT("%s is out of range"), *Name));
			}
			Numeric->SetIntPropertyValue(OutValue, Whole);
		}
		return true;
	}
	if (FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		bool bValue = false;
		if (!JsonValue->TryGetBool(bValue))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs a boolean"), *Name));
		}
		Bool->SetPropertyValue(OutValue, bValue);
		return true;
	}
	if (FStrProperty* String = CastField<FStrProperty>(Property))
	{
		FString Text;
		if (!JsonValue->TryGetString(Text))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs a string"), *Name));
		}
		String->SetPropertyValue(OutValue, Text);
		return true;
	}
	if (FNameProperty* NameProperty = CastField<FNameProperty>(Property))
	{
		FString Text;
		if (!JsonValue->TryGetString(Text))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs a string"), *Name));
		}
		NameProperty->SetPropertyValue(OutValue, FName(*Text));
		return true;
	}
	if (FTextProperty* TextProperty = CastField<FTextProperty>(Property))
	{
		FString Text;
		if (!JsonValue->TryGetString(Text))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs a string"), *Name));
		}
		TextProperty->SetPropertyValue(OutValue, FText::FromString(Text));
		return true;
	}
	if (FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!JsonValue->TryGetArray(Elements))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs an array"), *Name));
		}
		FScriptArrayHelper Helper(Array, OutValue);
		// The old contents are cleared before resizing. If an element fails, the array keeps its
		// new length: earlier slots are filled and later slots stay as Resize left them. A null
		// element leaves its slot at that initial value.
		Helper.EmptyValues();
		Helper.Resize(Elements->Num());
		for (int32 Index = 0; Index < Elements->Num(); ++Index)
		{
			if (!JsonValueToUProperty((*Elements)[Index], Array->Inner, Helper.GetRawPtr(Index), CheckFlags, SkipFlags,
			                          bStrictMode, OutFailReason))
			{
				return false;
			}
		}
		return true;
	}
	if (FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		// The IsValid check also rejects an object value that holds a null object pointer.
		if (!Struct->Struct || !JsonValue->TryGetObject(Object) || !Object->IsValid())
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs an object"), *Name));
		}
		return JsonObjectToUStruct(Object->ToSharedRef(), Struct->Struct, OutValue, CheckFlags, SkipFlags, bStrictMode,
		                           OutFailReason);
	}
	if (FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
	{
		FString Path;
		if (!JsonValue->TryGetString(Path))
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s needs an object path"), *Name));
		}
		// The lookup uses the full path with no outer and is limited to the property's class, so
		// an object of another class is not found.
		UObject* Object = StaticFindObject(ObjectProperty->PropertyClass, nullptr, *Path);
		if (!Object)
		{
			return Fail(OutFailReason, FString::Printf(TEXT("%s names no object"), *Name));
		}
		ObjectProperty->SetObjectPropertyValue(OutValue, Object);
		return true;
	}
	// Import fails on kinds that export would only log and skip.
	return Fail(OutFailReason, FString::Printf(TEXT("%s has no JSON form"), *Name));
}

bool FJsonObjectConverter::JsonAttributesToUStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes,
                                                   const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags,
                                                   int64 SkipFlags, bool bStrictMode, FText* OutFailReason)
{
	// These null inputs fail without calling Fail, so nothing is logged and OutFailReason is left
	// unchanged.
	if (!StructDefinition || !OutStruct)
	{
		return false;
	}
	// Properties are filled in order. On the first failure, the properties before it keep their
	// new values and the rest keep their old ones.
	for (TFieldIterator<FProperty> It(StructDefinition); It; ++It)
	{
		FProperty* Property = *It;
		if (ShouldSkip(Property, CheckFlags, SkipFlags))
		{
			continue;
		}
		// Keys compare ignoring case, so "serverUrl" finds ServerUrl.
		const TSharedPtr<FJsonValue>* Value = JsonAttributes.Find(Property->GetName());
		if (!Value)
		{
			// Strict mode only rejects missing keys; a null value for a present key is still
			// accepted.
			if (bStrictMode)
			{
				return Fail(OutFailReason, FString::Printf(TEXT("%s is missing"), *Property->GetName()));
			}
			continue;
		}
		// The key is the property's own name, not the lowercased export form.
		if (!JsonValueToUProperty(*Value, Property, Property->ContainerPtrToValuePtr<void>(OutStruct), CheckFlags,
		                          SkipFlags, bStrictMode, OutFailReason))
		{
			return false;
		}
	}
	return true;
}

bool FJsonObjectConverter::JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject,
                                               const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags,
                                               int64 SkipFlags, bool bStrictMode, FText* OutFailReason)
{
	return JsonAttributesToUStruct(JsonObject->Values, StructDefinition, OutStruct, CheckFlags, SkipFlags, bStrictMode,
	                               OutFailReason);
}

bool FJsonObjectConverter::JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition,
                                                     void* OutStruct, int64 CheckFlags, int64 SkipFlags,
                                                     bool bStrictMode, FText* OutFailReason)
{
	TSharedPtr<FJsonObject> Object;
	// The IsValid check also rejects input where Deserialize succeeds but yields a null object.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(JsonString), Object) || !Object.IsValid())
	{
		// The text itself is not logged: it may hold credentials.
		return Fail(OutFailReason, TEXT("the text is not a JSON object"));
	}
	return JsonObjectToUStruct(Object.ToSharedRef(), StructDefinition, OutStruct, CheckFlags, SkipFlags, bStrictMode,
	                           OutFailReason);
}
