/*
 * Looks up and updates the members in FJsonObject::Values. The Get...Field readers go through
 * GetFieldOfType, which logs to LogJson and yields an empty result when the member is missing or
 * of the wrong kind. The typed TryGet...Field readers go through FindNonNull, which treats a JSON
 * null like a missing member and never logs, and then leave the conversion to the FJsonValue
 * TryGet methods. Every setter wraps its argument in an FJsonValue subclass and passes it to
 * SetField. SetField stores a JSON null in place of a null pointer and replaces an existing member
 * in place.
 */
#include "Dom/JsonObject.h"

#include "JsonGlobals.h"

namespace
{
	void ComplainMissing(const FString& FieldName)
	{
		UE_LOG(LogJson, Error, TEXT("Field %s was not found."), *FieldName);
	}
} // namespace

// EJson::None accepts any kind. A member holding a JSON null is a valid pointer, so it passes the
// first check.
TSharedPtr<FJsonValue> FJsonObject::GetFieldOfType(const FString& FieldName, EJson JsonType) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	if (!Field || !Field->IsValid())
	{
		ComplainMissing(FieldName);
		return TSharedPtr<FJsonValue>();
	}
	if (JsonType != EJson::None && (*Field)->Type != JsonType)
	{
		UE_LOG(LogJson, Error, TEXT("Field %s is of the wrong type."), *FieldName);
		return TSharedPtr<FJsonValue>();
	}
	return *Field;
}

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	// May return a JSON null value, and never logs.
	return Field ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	// True for a member holding a JSON null, since that is still a valid pointer.
	return Field && Field->IsValid();
}

bool FJsonObject::HasTypedField(const FString& FieldName, EJson JsonType) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field && Field->IsValid() && (*Field)->Type == JsonType;
}

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	// Because of this, no member stored through SetField is a null pointer.
	const TSharedPtr<FJsonValue> Stored =
	    Value.IsValid() ? Value : TSharedPtr<FJsonValue>(MakeShared<FJsonValueNull>());
	// Replace in place so that the member keeps its position and its first spelling.
	if (TSharedPtr<FJsonValue>* Existing = Values.Find(FieldName))
	{
		*Existing = Stored;
		return;
	}
	// A new name is appended after the existing members.
	Values.Add(FieldName, Stored);
}

void FJsonObject::RemoveField(const FString& FieldName)
{
	Values.Remove(FieldName);
}

// Treats a JSON null member as absent, so every TryGet reader fails on it and leaves its output
// untouched.
const TSharedPtr<FJsonValue>* FJsonObject::FindNonNull(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	if (!Field || !Field->IsValid() || (*Field)->IsNull())
	{
		return nullptr;
	}
	return Field;
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetString(OutString);
}

// Builds the result in a local so OutArray stays unchanged when any element fails. Elements
// convert through TryGetString, so [1,"a"] gives "1" and "a", while a null element fails the whole
// read.
bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArrayField(FieldName, Array))
	{
		return false;
	}
	TArray<FString> Strings;
	for (const TSharedPtr<FJsonValue>& Element : *Array)
	{
		FString String;
		if (!Element.IsValid() || Element->IsNull() || !Element->TryGetString(String))
		{
			return false;
		}
		Strings.Add(String);
	}
	OutArray = Strings;
	return true;
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetNumber(OutNumber);
}

// Truncates toward zero: 3.9 reads as 3. A value outside the int32 range fails; see TruncateInto
// in JsonValue.cpp.
bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetBool(OutBool);
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetObject(OutObject);
}

bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const TSharedPtr<FJsonValue>* Field = FindNonNull(FieldName);
	return Field && (*Field)->TryGetArray(OutArray);
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Field = GetFieldOfType(FieldName, EJson::None);
	return Field.IsValid() ? Field->AsString() : FString();
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Field = GetFieldOfType(FieldName, EJson::None);
	return Field.IsValid() ? Field->AsNumber() : 0.0;
}

// Result stays 0 when the conversion fails, because TruncateInto writes only on success. So 3e10
// gives 0 and a second complaint. 2.5 gives 2 with no complaint.
int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Field = GetFieldOfType(FieldName, EJson::None);
	int32 Result = 0;
	if (Field.IsValid() && !Field->TryGetNumber(Result))
	{
		UE_LOG(LogJson, Error, TEXT("Field %s is not an integer."), *FieldName);
	}
	return Result;
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Field = GetFieldOfType(FieldName, EJson::None);
	return Field.IsValid() ? Field->AsBool() : false;
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Field = GetFieldOfType(FieldName, EJson::Object);
	if (!Field.IsValid())
	{
		// A function-local static, so the returned reference stays valid after the call.
		static const TSharedPtr<FJsonObject> Empty;
		return Empty;
	}
	// Return the stored pointer, which outlives this call, not the local copy's.
	return (*Values.Find(FieldName))->AsObject();
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue> Field = GetFieldOfType(FieldName, EJson::Array);
	if (!Field.IsValid())
	{
		static const TArray<TSharedPtr<FJsonValue>> Empty;
		return Empty;
	}
	// Returns the stored value's array rather than one reached through the local Field copy, so
	// the reference outlives this call.
	return (*Values.Find(FieldName))->AsArray();
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	SetField(FieldName, MakeShared<FJsonValueString>(StringValue));
}

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
	SetField(FieldName, MakeShared<FJsonValueNumber>(Number));
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
	SetField(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	// A null object becomes a JSON null rather than an object value holding a null pointer.
	if (JsonObject.IsValid())
	{
		SetField(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	}
	else
	{
		SetField(FieldName, MakeShared<FJsonValueNull>());
	}
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	SetField(FieldName, MakeShared<FJsonValueArray>(Array));
}
