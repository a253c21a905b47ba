/*
 * Converts reflected property values to JSON and back, with one branch per property kind. Structs
 * and arrays recurse member by member or item by item, and hard object references go to the codec
 * the caller passes. IsSaved decides which properties take part, and Write and Read apply the same
 * rule inside structs. Read checks the JSON type and the value range for each kind and stops at
 * the first error. The message it returns names the property that failed.
 */
#include "HostPropertyJson.h"

#include "Dom/JsonObject.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"

#include <cmath>
#include <limits>

namespace
{
	// Matches by name and by the outermost package, so same-named structs elsewhere are written
	// member by member.
	bool IsSoftPathStruct(const UScriptStruct* Struct)
	{
		return Struct && (Struct->GetName() == TEXT("SoftObjectPath") || Struct->GetName() == TEXT("SoftClassPath")) &&
		       Struct->GetOutermost()->GetName() == TEXT("/Script/CoreUObject");
	}

	TSharedPtr<FJsonValue> WriteDouble(double Value)
	{
		// JSON has no infinities or NaN: those travel as text.
		if (std::isnan(Value))
		{
			return MakeShared<FJsonValueString>(TEXT("nan"));
		}
		if (std::isinf(Value))
		{
			return MakeShared<FJsonValueString>(Value > 0 ? TEXT("inf") : TEXT("-inf"));
		}
		return MakeShared<FJsonValueNumber>(Value);
	}

	// Takes a number or one of the three strings WriteDouble emits; a string such as "1.5" fails.
	bool ReadDouble(const TSharedPtr<FJsonValue>& Json, double& Out)
	{
		if (Json->Type == EJson::Number)
		{
			Out = Json->AsNumber();
			return true;
		}
		if (Json->Type == EJson::String)
		{
			const FString Text = Json->AsString();
			if (Text == TEXT("nan"))
			{
				Out = std::numeric_limits<double>::quiet_NaN();
				return true;
			}
			if (Text == TEXT("inf") || Text == TEXT("-inf"))
			{
				Out = Text == TEXT("inf") ? std::numeric_limits<double>::infinity()
				                          : -std::numeric_limits<double>::infinity();
				return true;
			}
		}
		return false;
	}

	/** The integer range of a numeric property's C++ type. */
	bool IntegerRange(const FNumericProperty* Property, long double& Min, long double& Max)
	{
		// Looks the range up by C++ type name. A type missing from the list gives false, and Read
		// then rejects the value.
		const FString Type = Property->GetCPPType();
		struct FRange
		{
			const TCHAR* Name;
			long double Min;
			long double Max;
		};
		static const FRange Ranges[] = {
		    {TEXT("int8"), -128.0L, 127.0L},
		    {TEXT("int16"), -32768.0L, 32767.0L},
		    {TEXT("int32"), -2147483648.0L, 2147483647.0L},
		    {TEXT("int64"), -9223372036854775808.0L, 9223372036854775807.0L},
		    {TEXT("uint8"), 0.0L, 255.0L},
		    {TEXT("uint16"), 0.0L, 65535.0L},
		    {TEXT("uint32"), 0.0L, 4294967295.0L},
		    {TEXT("uint64"), 0.0L, 18446744073709551615.0L},
		};
		for (const FRange& Range : Ranges)
		{
			if (Type == Range.Name)
			{
				Min = Range.Min;
				Max = Range.Max;
				return true;
			}
		}
		return false;
	}

	FSoftObjectPath* SoftPathOf(const FProperty* Property, void* Value)
	{
		// A soft pointer holds exactly one FSoftObjectPtr, which holds exactly one path.
		if (CastField<FSoftObjectProperty>(Property))
		{
			return const_cast<FSoftObjectPath*>(&static_cast<FSoftObjectPtr*>(Value)->ToSoftObjectPath());
		}
		// Otherwise Value is already the path struct itself.
		return static_cast<FSoftObjectPath*>(Value);
	}
} // namespace

// Maps are never saved, and an array is saved only when its items would be. An array of maps is
// skipped, and an array of arrays of ints is kept.
bool FHostPropertyJson::IsSaved(const FProperty* Property)
{
	if (CastField<FMapProperty>(Property))
	{
		return false;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return IsSaved(Array->Inner);
	}
	return true;
}

// Enum properties are tested before numeric ones, and soft object properties before the object
// base they derive from. Kinds with no branch here, such as sets, are written as null.
TSharedPtr<FJsonValue> FHostPropertyJson::Write(const FProperty* Property, const void* Value,
                                                const FHostObjectRefCodec& Refs)
{
	if (CastField<FBoolProperty>(Property))
	{
		return MakeShared<FJsonValueBoolean>(*static_cast<const bool*>(Value));
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		// Written as the enumerator's name, or as decimal text when the property has no
		// enumeration.
		const int64 Raw = Enum->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value);
		return MakeShared<FJsonValueString>(Enum->GetEnum() ? Enum->GetEnum()->GetNameStringByValue(Raw)
		                                                    : FString::Printf(TEXT("%lld"), (long long)Raw));
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		if (Numeric->IsFloatingPoint())
		{
			return WriteDouble(Numeric->GetFloatingPointPropertyValue(Value));
		}
		// Integer properties tied to an enumeration are written by enumerator name.
		if (UEnum* Enum = Numeric->GetIntPropertyEnum())
		{
			return MakeShared<FJsonValueString>(Enum->GetNameStringByValue(Numeric->GetSignedIntPropertyValue(Value)));
		}
		// 64-bit values do not survive a double, so they travel as text.
		const FString Type = Numeric->GetCPPType();
		if (Type == TEXT("int64"))
		{
			return MakeShared<FJsonValueString>(
			    FString::Printf(TEXT("%lld"), (long long)Numeric->GetSignedIntPropertyValue(Value)));
		}
		if (Type == TEXT("uint64"))
		{
			return MakeShared<FJsonValueString>(
			    FString::Printf(TEXT("%llu"), (unsigned long long)Numeric->GetUnsignedIntPropertyValue(Value)));
		}
		// The remaining types are 32 bits or smaller, so a double holds them exactly.
		return MakeShared<FJsonValueNumber>(double(Numeric->GetSignedIntPropertyValue(Value)));
	}
	if (CastField<FStrProperty>(Property))
	{
		return MakeShared<FJsonValueString>(*static_cast<const FString*>(Value));
	}
	if (CastField<FNameProperty>(Property))
	{
		return MakeShared<FJsonValueString>(static_cast<const FName*>(Value)->ToString());
	}
	if (CastField<FTextProperty>(Property))
	{
		return MakeShared<FJsonValueString>(static_cast<const FText*>(Value)->ToString());
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		// Soft path structs become one path string. Other structs become an object keyed by member
		// name, skipping members IsSaved rejects.
		if (IsSoftPathStruct(Struct->Struct))
		{
			return MakeShared<FJsonValueString>(static_cast<const FSoftObjectPath*>(Value)->ToString());
		}
		TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
		{
			if (IsSaved(*It))
			{
				Object->SetField(It->GetName(), Write(*It, It->ContainerPtrToValuePtr<void>(Value), Refs));
			}
		}
		return MakeShared<FJsonValueObject>(Object);
	}
	if (CastField<FSoftObjectProperty>(Property))
	{
		return MakeShared<FJsonValueString>(SoftPathOf(Property, const_cast<void*>(Value))->ToString());
	}
	if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		// Hard references become whatever the caller's codec writes.
		return Refs.Write(Object->GetObjectPropertyValue(Value));
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, Value);
		TArray<TSharedPtr<FJsonValue>> Items;
		for (int32 Index = 0; Index < Helper.Num(); ++Index)
		{
			Items.Add(Write(Array->Inner, Helper.GetRawPtr(Index), Refs));
		}
		return MakeShared<FJsonValueArray>(Items);
	}
	return MakeShared<FJsonValueNull>();
}

bool FHostPropertyJson::Read(const FProperty* Property, void* Value, const TSharedPtr<FJsonValue>& Json,
                             const FHostObjectRefCodec& Refs, FString& OutError)
{
	// Messages name only the innermost property: "Count: not an integer".
	auto Fail = [&OutError, Property](const TCHAR* What)
	{
		OutError = FString::Printf(TEXT("%s: %s"), *Property->GetName(), What);
		return false;
	};
	if (!Json.IsValid())
	{
		return Fail(TEXT("no value"));
	}
	if (CastField<FBoolProperty>(Property))
	{
		if (Json->Type != EJson::Boolean)
		{
			return Fail(TEXT("not a bool"));
		}
		*static_cast<bool*>(Value) = Json->AsBool();
		return true;
	}
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		// Enumerations are read only from names; numbers, and names the enumeration lacks, both
		// give INDEX_NONE and fail.
		const int64 Raw = Enum->GetEnum() && Json->Type == EJson::String
		                      ? Enum->GetEnum()->GetValueByNameString(Json->AsString())
		                      : INDEX_NONE;
		if (Raw == INDEX_NONE)
		{
			return Fail(TEXT("not an enumerator of its enumeration"));
		}
		Enum->GetUnderlyingProperty()->SetIntPropertyValue(Value, Raw);
		return true;
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		if (Numeric->IsFloatingPoint())
		{
			double Number = 0.0;
			if (!ReadDouble(Json, Number))
			{
				return Fail(TEXT("not a number"));
			}
			Numeric->SetFloatingPointPropertyValue(Value, Number);
			return true;
		}
		if (UEnum* Enum = Numeric->GetIntPropertyEnum())
		{
			const int64 Raw = Json->Type == EJson::String ? Enum->GetValueByNameString(Json->AsString()) : INDEX_NONE;
			if (Raw == INDEX_NONE)
			{
				return Fail(TEXT("not an enumerator of its enumeration"));
			}
			Numeric->SetIntPropertyValue(Value, Raw);
			return true;
		}
		// Plain integers are range-checked against their C++ type.
		long double Min = 0, Max = 0;
		if (!IntegerRange(Numeric, Min, Max))
		{
			return Fail(TEXT("an integer type files do not hold"));
		}
		long double Number = 0;
		if (Json->Type == EJson::Number)
		{
			Number = (long double)Json->AsNumber();
		}
		else if (Json->Type == EJson::String && !Json->AsString().IsEmpty())
		{
			// 64-bit values, written as text.
			const std::wstring Text(*Json->AsString());
			size_t Used = 0;
			try
			{
				// The whole string must be consumed: "12abc" fails. "1e3" is read as 1000 and
				// passes the checks below.
				Number = std::stold(Text, &Used);
			}
			catch (...)
			{
				return Fail(TEXT("not an integer"));
			}
			if (Used != Text.size())
			{
				return Fail(TEXT("not an integer"));
			}
		}
		else
		{
			return Fail(TEXT("not an integer"));
		}
		// NaN fails the first test because every comparison with it is false. 300 for a uint8 is
		// out of range, and 2.5 is not whole.
		if (!(Number >= Min && Number <= Max) || Number != std::floor(Number))
		{
			return Fail(TEXT("an integer out of its type's range"));
		}
		// Unsigned types go through uint64, so values above the int64 maximum keep their value.
		if (Min < 0)
		{
			Numeric->SetIntPropertyValue(Value, int64(Number));
		}
		else
		{
			Numeric->SetIntPropertyValue(Value, uint64(Number));
		}
		return true;
	}
	if (CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property))
	{
		if (Json->Type != EJson::String)
		{
			return Fail(TEXT("not a string"));
		}
		if (CastField<FStrProperty>(Property))
		{
			*static_cast<FString*>(Value) = Json->AsString();
		}
		else if (CastField<FNameProperty>(Property))
		{
			*static_cast<FName*>(Value) = FName(*Json->AsString());
		}
		else
		{
			*static_cast<FText*>(Value) = FText::FromString(Json->AsString());
		}
		return true;
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		if (IsSoftPathStruct(Struct->Struct))
		{
			if (Json->Type != EJson::String)
			{
				return Fail(TEXT("not a path"));
			}
			static_cast<FSoftObjectPath*>(Value)->SetPath(Json->AsString());
			return true;
		}
		// Struct members absent from the JSON keep their values, and a member's error message
		// passes up unchanged.
		if (Json->Type != EJson::Object)
		{
			return Fail(TEXT("not an object"));
		}
		const TSharedPtr<FJsonObject> Object = Json->AsObject();
		for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
		{
			const TSharedPtr<FJsonValue> Member = Object->TryGetField(It->GetName());
			if (Member.IsValid() && IsSaved(*It) &&
			    !Read(*It, It->ContainerPtrToValuePtr<void>(Value), Member, Refs, OutError))
			{
				return false;
			}
		}
		return true;
	}
	if (CastField<FSoftObjectProperty>(Property))
	{
		if (Json->Type != EJson::String)
		{
			return Fail(TEXT("not a path"));
		}
		*static_cast<FSoftObjectPtr*>(Value) = FSoftObjectPtr(FSoftObjectPath(Json->AsString()));
		return true;
	}
	if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Object = nullptr;
		if (!Refs.Read(Json, Object, OutError))
		{
			return false;
		}
		// A null reference is always accepted; any other reference must be of the property's
		// class.
		if (Object && ObjectProperty->PropertyClass && !Object->IsA(ObjectProperty->PropertyClass))
		{
			return Fail(TEXT("a reference to an object of the wrong class"));
		}
		ObjectProperty->SetObjectPropertyValue(Value, Object);
		return true;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		if (Json->Type != EJson::Array)
		{
			return Fail(TEXT("not an array"));
		}
		const TArray<TSharedPtr<FJsonValue>>& Items = Json->AsArray();
		FScriptArrayHelper Helper(Array, Value);
		// The array takes the JSON length first. If an item fails, the array keeps that length,
		// with items after the failing one left as the resize made them.
		Helper.Resize(Items.Num());
		for (int32 Index = 0; Index < Items.Num(); ++Index)
		{
			if (!Read(Array->Inner, Helper.GetRawPtr(Index), Items[Index], Refs, OutError))
			{
				return false;
			}
		}
		return true;
	}
	// Kinds with no branch, which Write stores as null, are accepted here and left unchanged.
	return true;
}
