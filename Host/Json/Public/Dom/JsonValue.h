#pragma once

// JSON values: one class per kind, all behind TSharedPtr<FJsonValue>.
//
// Conversions between kinds (the Try* getters; the As* getters use the same rules and log a
// complaint when they fail):
// - string from a number: whole numbers of at most 2^53 without a decimal point ("4096"), others
//   in the shortest form that reads back to the same double ("0.1"); from a boolean "true"/"false".
// - number from a string: only when the whole string is a JSON number ("12.5", "-3", "1e3");
//   from a boolean 1 or 0.
// - boolean from a string "true"/"false" ignoring case; from a number: not zero.
// - integers from a number: truncated toward zero; fails when out of range or not finite.
// - null and None convert to nothing: every Try* getter fails on them.

#include "CoreMinimal.h"
#include "Serialization/JsonTypes.h"

class FJsonObject;

/** A JSON value of any kind. */
class JSON_API FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	/** The kind of this value. */
	EJson Type = EJson::None;

	/** The value as a string; logs and returns "" when it has no string form. */
	FString AsString() const;
	/** The value as a number; logs and returns 0 when it has no numeric form. */
	double AsNumber() const;
	/** The value as a boolean; logs and returns false when it has no boolean form. */
	bool AsBool() const;
	/** The object; logs and returns a null pointer for another kind. */
	const TSharedPtr<FJsonObject>& AsObject() const;
	/** The array; logs and returns an empty array for another kind. */
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;

	/** Reads the value as a string (see the conversion rules at the top). */
	virtual bool TryGetString(FString& OutString) const { return false; }
	/** Reads the value as a double. */
	virtual bool TryGetNumber(double& OutNumber) const { return false; }
	/** Reads the value as a float. */
	bool TryGetNumber(float& OutNumber) const;
	/** Reads the value as an int32, truncated toward zero; fails out of range. */
	bool TryGetNumber(int32& OutNumber) const;
	/** Reads the value as an int64, truncated toward zero; fails out of range. */
	bool TryGetNumber(int64& OutNumber) const;
	/** Reads the value as a uint32, truncated toward zero; fails out of range. */
	bool TryGetNumber(uint32& OutNumber) const;
	/** Reads the value as a boolean. */
	virtual bool TryGetBool(bool& OutBool) const { return false; }
	/** Gives the array when this is an array. */
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const { return false; }
	/** Gives the object when this is an object. */
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const { return false; }

	/** True for the null literal and for an unset value. */
	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	/** Deep comparison of two values (object members compared ignoring order). */
	static bool CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs);

protected:
	/** The kind's name for log messages. */
	virtual FString GetType() const = 0;
	void ErrorMessage(const TCHAR* InType) const;
};

/** A JSON string. */
class JSON_API FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InString) : Value(InString) { Type = EJson::String; }

	bool TryGetString(FString& OutString) const override;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;
	using FJsonValue::TryGetNumber;

protected:
	FString GetType() const override { return TEXT("String"); }
	FString Value;
};

/** A JSON number (always a double). */
class JSON_API FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InNumber) : Value(InNumber) { Type = EJson::Number; }

	bool TryGetString(FString& OutString) const override;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;
	using FJsonValue::TryGetNumber;

protected:
	FString GetType() const override { return TEXT("Number"); }
	double Value;
};

/** A JSON boolean. */
class JSON_API FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool InBool) : Value(InBool) { Type = EJson::Boolean; }

	bool TryGetString(FString& OutString) const override;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;
	using FJsonValue::TryGetNumber;

protected:
	FString GetType() const override { return TEXT("Boolean"); }
	bool Value;
};

/** The JSON null literal. */
class JSON_API FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() { Type = EJson::Null; }

protected:
	FString GetType() const override { return TEXT("Null"); }
};

/** A JSON array. */
class JSON_API FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InArray) : Value(InArray) { Type = EJson::Array; }

	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;
	using FJsonValue::TryGetNumber;

protected:
	FString GetType() const override { return TEXT("Array"); }
	TArray<TSharedPtr<FJsonValue>> Value;
};

/** A JSON object. */
class JSON_API FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InObject) : Value(InObject) { Type = EJson::Object; }

	bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;
	using FJsonValue::TryGetNumber;

protected:
	FString GetType() const override { return TEXT("Object"); }
	TSharedPtr<FJsonObject> Value;
};
