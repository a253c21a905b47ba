/*
 * Converts JSON values between kinds and compares them deeply. The subclasses here override the
 * TryGet methods they support. The As accessors wrap those methods, log to LogJson on failure and
 * return 0, false or a shared static empty. The float and integer TryGetNumber overloads go
 * through the double one, and TruncateInto range-checks the integer cases. A string converts to a
 * number only when its whole text is a JSON number. A number converts to a string in the shortest
 * form that reads back.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "JsonGlobals.h"
#include "JsonNumberText.h"

#include <cmath>

namespace
{
	// Out is written only on success. 3.9 gives 3 and -3.9 gives -3. NaN and infinities fail. For
	// uint32, -0.5 truncates to -0 and passes as 0, while -1.5 fails.
	template <typename IntType> bool TruncateInto(double Number, IntType& Out)
	{
		if (!std::isfinite(Number))
		{
			return false;
		}
		const double Truncated = std::trunc(Number);
		// The upper limit is exclusive: 2^63 itself does not fit an int64 although it is a double.
		if (Truncated < double(std::numeric_limits<IntType>::min()) ||
		    Truncated >= double(std::numeric_limits<IntType>::max()) + 1.0)
		{
			return false;
		}
		Out = IntType(Truncated);
		return true;
	}
} // namespace

FString FJsonValue::AsString() const
{
	FString Result;
	if (!TryGetString(Result))
	{
		ErrorMessage(TEXT("String"));
	}
	return Result;
}

double FJsonValue::AsNumber() const
{
	double Result = 0.0;
	if (!TryGetNumber(Result))
	{
		ErrorMessage(TEXT("Number"));
		return 0.0;
	}
	return Result;
}

bool FJsonValue::AsBool() const
{
	bool Result = false;
	if (!TryGetBool(Result))
	{
		ErrorMessage(TEXT("Boolean"));
		return false;
	}
	return Result;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!TryGetObject(Object))
	{
		ErrorMessage(TEXT("Object"));
		// A static, so the returned reference stays valid after the call.
		static const TSharedPtr<FJsonObject> Empty;
		return Empty;
	}
	return *Object;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArray(Array))
	{
		ErrorMessage(TEXT("Array"));
		static const TArray<TSharedPtr<FJsonValue>> Empty;
		return Empty;
	}
	return *Array;
}

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		return false;
	}
	// Only the integer overloads check the range; this one just narrows the double.
	OutNumber = float(Number);
	return true;
}

bool FJsonValue::TryGetNumber(int32& OutNumber) const
{
	double Number = 0.0;
	return TryGetNumber(Number) && TruncateInto(Number, OutNumber);
}

bool FJsonValue::TryGetNumber(int64& OutNumber) const
{
	double Number = 0.0;
	return TryGetNumber(Number) && TruncateInto(Number, OutNumber);
}

bool FJsonValue::TryGetNumber(uint32& OutNumber) const
{
	double Number = 0.0;
	return TryGetNumber(Number) && TruncateInto(Number, OutNumber);
}

void FJsonValue::ErrorMessage(const TCHAR* InType) const
{
	UE_LOG(LogJson, Error, TEXT("Json Value of type '%s' used as a '%s'."), *GetType(), InType);
}

// The kinds must match, so the number 1 and the string "1" differ even though each converts to the
// other.
bool FJsonValue::CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	if (Lhs.Type != Rhs.Type)
	{
		return false;
	}
	switch (Lhs.Type)
	{
	case EJson::None:
	case EJson::Null:
		return true;
	case EJson::String:
		// Strings compare exactly: JSON text is case-sensitive.
		return Lhs.AsString().Equals(Rhs.AsString(), ESearchCase::CaseSensitive);
	case EJson::Number:
		return Lhs.AsNumber() == Rhs.AsNumber();
	case EJson::Boolean:
		return Lhs.AsBool() == Rhs.AsBool();
	// Element order matters. Two null pointers at the same index count as equal.
	case EJson::Array:
	{
		const TArray<TSharedPtr<FJsonValue>>& A = Lhs.AsArray();
		const TArray<TSharedPtr<FJsonValue>>& B = Rhs.AsArray();
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (A[Index].IsValid() != B[Index].IsValid() || (A[Index].IsValid() && !CompareEqual(*A[Index], *B[Index])))
			{
				return false;
			}
		}
		return true;
	}
	// Members are matched by key lookup, so member order does not matter. Equal counts plus every
	// key of A found in B means the key sets are the same.
	case EJson::Object:
	{
		const TSharedPtr<FJsonObject>& A = Lhs.AsObject();
		const TSharedPtr<FJsonObject>& B = Rhs.AsObject();
		if (!A.IsValid() || !B.IsValid())
		{
			return A.IsValid() == B.IsValid();
		}
		if (A->Values.Num() != B->Values.Num())
		{
			return false;
		}
		for (const auto& Pair : A->Values)
		{
			const TSharedPtr<FJsonValue>* Other = B->Values.Find(Pair.Key);
			if (!Other || Pair.Value.IsValid() != Other->IsValid() ||
			    (Pair.Value.IsValid() && !CompareEqual(*Pair.Value, **Other)))
			{
				return false;
			}
		}
		return true;
	}
	}
	// Reached only for enum values that none of the cases above handle.
	return false;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

// The whole string must be one number: "1e3" gives 1000, while " 12" or "12px" fails.
bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	return JsonNumberText::ParseWhole(Value, OutNumber);
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	// The case is ignored, so "TRUE" reads as true. "1" and "yes" fail.
	if (Value.Equals(TEXT("true"), ESearchCase::IgnoreCase))
	{
		OutBool = true;
		return true;
	}
	if (Value.Equals(TEXT("false"), ESearchCase::IgnoreCase))
	{
		OutBool = false;
		return true;
	}
	return false;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	// 3.0 gives "3" and 0.1 gives "0.1"; see Shortest.
	OutString = JsonNumberText::Shortest(Value);
	return true;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	// Any nonzero value is true, including negative ones.
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? TEXT("true") : TEXT("false");
	return true;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	// Points into this value, so the pointer is valid only while the value lives.
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}
