#pragma once

// Converts reflected structures to JSON and back through their properties.
//
// Writing: every property (filtered by CheckFlags/SkipFlags) becomes a member whose key is the
// property name with its first letter lower-cased ("ServerUrl" -> "serverUrl"), in declared order.
// Strings, names and texts are strings; bools booleans; numbers numbers; enums their short name;
// structures objects; arrays arrays; object references their path (null when empty).
// Reading: members are matched to properties ignoring case; unknown members are ignored; missing
// and null members leave the field as it is; a member that cannot be converted fails the read.
// Text that is not one JSON object fails.

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

/** Reflected structures to JSON and back. */
class JSONUTILITIES_API FJsonObjectConverter
{
public:
	/** A custom export of one property (null: the default conversion). Nothing here uses one. */
	using CustomExportCallback = TFunction<TSharedPtr<FJsonValue>(FProperty* Property, const void* Value)>;

	/** The key of a property name: first letter lower-cased. */
	static FString StandardizeCase(const FString& StringIn);

	/** Writes the structure's properties into OutJsonObject. */
	static bool UStructToJsonObject(const UStruct* StructDefinition, const void* Struct,
	                                TSharedRef<FJsonObject> OutJsonObject, int64 CheckFlags = 0, int64 SkipFlags = 0,
	                                const CustomExportCallback* ExportCb = nullptr);
	/** The structure as a new JSON object. */
	template <typename InStructType>
	static TSharedPtr<FJsonObject> UStructToJsonObject(const InStructType& InStruct, int64 CheckFlags = 0,
	                                                   int64 SkipFlags = 0,
	                                                   const CustomExportCallback* ExportCb = nullptr)
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		if (UStructToJsonObject(InStructType::StaticStruct(), &InStruct, Object, CheckFlags, SkipFlags, ExportCb))
		{
			return Object;
		}
		return TSharedPtr<FJsonObject>();
	}
	/** Writes the structure's properties into a member map. */
	static bool UStructToJsonAttributes(const UStruct* StructDefinition, const void* Struct,
	                                    TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes, int64 CheckFlags = 0,
	                                    int64 SkipFlags = 0, const CustomExportCallback* ExportCb = nullptr);
	/** The structure as JSON text: pretty-printed (starting at Indent) or condensed. */
	static bool UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString,
	                                      int64 CheckFlags = 0, int64 SkipFlags = 0, int32 Indent = 0,
	                                      const CustomExportCallback* ExportCb = nullptr, bool bPrettyPrint = true);
	template <typename InStructType>
	static bool UStructToJsonObjectString(const InStructType& InStruct, FString& OutJsonString, int64 CheckFlags = 0,
	                                      int64 SkipFlags = 0, int32 Indent = 0,
	                                      const CustomExportCallback* ExportCb = nullptr, bool bPrettyPrint = true)
	{
		return UStructToJsonObjectString(InStructType::StaticStruct(), &InStruct, OutJsonString, CheckFlags, SkipFlags,
		                                 Indent, ExportCb, bPrettyPrint);
	}
	/** One property value as a JSON value (null when it has no JSON form). */
	static TSharedPtr<FJsonValue> UPropertyToJsonValue(FProperty* Property, const void* Value, int64 CheckFlags = 0,
	                                                   int64 SkipFlags = 0,
	                                                   const CustomExportCallback* ExportCb = nullptr,
	                                                   FProperty* OuterProperty = nullptr);

	/** Reads a JSON object into the structure. */
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition,
	                                void* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0,
	                                bool bStrictMode = false, FText* OutFailReason = nullptr);
	template <typename OutStructType>
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, OutStructType* OutStruct,
	                                int64 CheckFlags = 0, int64 SkipFlags = 0, bool bStrictMode = false,
	                                FText* OutFailReason = nullptr)
	{
		return JsonObjectToUStruct(JsonObject, OutStructType::StaticStruct(), OutStruct, CheckFlags, SkipFlags,
		                           bStrictMode, OutFailReason);
	}
	/** Reads a member map into the structure. */
	static bool JsonAttributesToUStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes,
	                                    const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags = 0,
	                                    int64 SkipFlags = 0, bool bStrictMode = false, FText* OutFailReason = nullptr);
	/** Reads one JSON value into a property value. */
	static bool JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue,
	                                 int64 CheckFlags = 0, int64 SkipFlags = 0, bool bStrictMode = false,
	                                 FText* OutFailReason = nullptr);

	/** Reads JSON text into the structure; fails unless the text is one JSON object. */
	static bool JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct,
	                                      int64 CheckFlags = 0, int64 SkipFlags = 0, bool bStrictMode = false,
	                                      FText* OutFailReason = nullptr);
	template <typename OutStructType>
	static bool JsonObjectStringToUStruct(const FString& JsonString, OutStructType* OutStruct, int64 CheckFlags = 0,
	                                      int64 SkipFlags = 0, bool bStrictMode = false, FText* OutFailReason = nullptr)
	{
		return JsonObjectStringToUStruct(JsonString, OutStructType::StaticStruct(), OutStruct, CheckFlags, SkipFlags,
		                                 bStrictMode, OutFailReason);
	}
};
