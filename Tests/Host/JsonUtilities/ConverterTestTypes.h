/*
 * Declares the reflected types used by the JSON converter tests: a one-byte enum, a struct of four
 * strings, a point with member-wise equality, and a struct with one member of many kinds. Those
 * kinds include bool, integer, floating-point, name, enum, nested struct, arrays and a Transient
 * string. Numeric and enum members have default values, so a freshly built struct has known values
 * that the tests compare against.
 */
#pragma once

// Reflected structures of the JSON converter tests.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "ConverterTestTypes.generated.h"

UENUM()
enum class EConverterMode : uint8
{
	Off,
	Fast,
	Careful
};

USTRUCT()
struct FConverterSession
{
	GENERATED_BODY()

	UPROPERTY()
	FString ServerUrl;
	UPROPERTY()
	FString SessionId;
	UPROPERTY()
	FString UserId;
	UPROPERTY()
	FString DisplayName;
};

USTRUCT()
struct FConverterPoint
{
	GENERATED_BODY()

	UPROPERTY()
	int32 X = 0;
	UPROPERTY()
	int32 Y = 0;

	bool operator==(const FConverterPoint& Other) const { return X == Other.X && Y == Other.Y; }
};

USTRUCT()
struct FConverterEverything
{
	GENERATED_BODY()

	UPROPERTY()
	bool bFlag = false;
	UPROPERTY()
	int32 Count = 0;
	UPROPERTY()
	int64 Hash = 0;
	UPROPERTY()
	float Scale = 0.0f;
	UPROPERTY()
	double Ratio = 0.0;
	UPROPERTY()
	FName Tag;
	UPROPERTY()
	EConverterMode Mode = EConverterMode::Off;
	UPROPERTY()
	FConverterPoint Origin;
	UPROPERTY()
	TArray<FConverterPoint> Path;
	UPROPERTY()
	TArray<FString> Words;
	UPROPERTY(Transient)
	FString Scratch;
};
