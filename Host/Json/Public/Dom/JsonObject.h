#pragma once

// A JSON object: named members, looked up ignoring case, kept in insertion order.
//
// TryGet*Field: a missing or null member fails and leaves the output unchanged; the object and
// array getters also fail on a member of another kind; scalar getters convert as FJsonValue does
// (see Dom/JsonValue.h). Get*Field: a missing member gives ""/0/false/null/empty and writes a
// complaint to LogJson.
//
// Setting a member that exists (under any case) replaces its value where it stands: the member keeps
// its position and the spelling of its first key.

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

/** A JSON object. */
class JSON_API FJsonObject
{
public:
	/** The members, in insertion order; keys compare ignoring case. */
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	/** The member of that name if it has the given kind (None: any kind), else null; logs when missing. */
	template <EJson JsonType = EJson::None> TSharedPtr<FJsonValue> GetField(const FString& FieldName) const
	{
		return GetFieldOfType(FieldName, JsonType);
	}

	/** The member of that name, or null without a complaint. */
	TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const;

	/** Whether a member of that name exists (of any kind, null included). */
	bool HasField(const FString& FieldName) const;

	/** Whether a member of that name exists with the given kind. */
	template <EJson JsonType> bool HasTypedField(const FString& FieldName) const
	{
		return HasTypedField(FieldName, JsonType);
	}
	/** Whether a member of that name exists with the given kind. */
	bool HasTypedField(const FString& FieldName, EJson JsonType) const;

	/** Adds or replaces a member. A null pointer stores a JSON null. */
	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
	/** Removes a member if present. */
	void RemoveField(const FString& FieldName);

	/** Reads a string member. */
	bool TryGetStringField(const FString& FieldName, FString& OutString) const;
	/** Reads an array of strings; fails unless the member is an array whose every element reads as a string. */
	bool TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const;
	/** Reads a number member. */
	bool TryGetNumberField(const FString& FieldName, double& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, float& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, int32& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, int64& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, uint32& OutNumber) const;
	/** Reads a boolean member. */
	bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
	/** Gives an object member. */
	bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
	/** Gives an array member. */
	bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;

	/** A string member; "" and a complaint when missing. */
	FString GetStringField(const FString& FieldName) const;
	/** A number member; 0 and a complaint when missing. */
	double GetNumberField(const FString& FieldName) const;
	/** A number member truncated to int32; 0 and a complaint when missing. */
	int32 GetIntegerField(const FString& FieldName) const;
	/** A boolean member; false and a complaint when missing. */
	bool GetBoolField(const FString& FieldName) const;
	/** An object member; null and a complaint when missing or of another kind. */
	const TSharedPtr<FJsonObject>& GetObjectField(const FString& FieldName) const;
	/** An array member; empty and a complaint when missing or of another kind. */
	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;

	/** Sets a string member. */
	void SetStringField(const FString& FieldName, const FString& StringValue);
	/** Sets a number member. */
	void SetNumberField(const FString& FieldName, double Number);
	/** Sets a boolean member. */
	void SetBoolField(const FString& FieldName, bool InValue);
	/** Sets an object member (null stores a JSON null). */
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);
	/** Sets an array member. */
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);

private:
	TSharedPtr<FJsonValue> GetFieldOfType(const FString& FieldName, EJson JsonType) const;
	/** The member's value when present and not null, without a complaint. */
	const TSharedPtr<FJsonValue>* FindNonNull(const FString& FieldName) const;
};
