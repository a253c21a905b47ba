#pragma once

// The header tool's fixture: one of each kind of declaration it reads, with the markup plug-ins use.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "GeneratorFixtureTypes.generated.h"

// Only declared here: the registration finds the class's header itself.
class UFixturePart;

/** How finely a fixture is drawn. */
UENUM(BlueprintType)
enum class EFixtureDetail : uint8
{
	/** Lines only. */
	Coarse UMETA(DisplayName = "Coarse (lines)"),
	Fine,
	Secret UMETA(Hidden),
};

UENUM()
namespace EFixtureLegacy
{
	enum Type
	{
		First,
		Second UMETA(DisplayName = "The second"),
	};
}

/** A point with a label. */
USTRUCT(BlueprintType)
struct FFixturePoint
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Fixture", meta = (ClampMin = "0", UIMax = "10"))
	float X = 1.5f;

	// A label that reads like code:
	// commas, semicolons and braces stay inside its string.
	UPROPERTY()
	FString Label = TEXT("a, b; {c}");

	bool operator==(const FFixturePoint& Other) const { return X == Other.X && Label == Other.Label; }
};

/** Containers, nested structures, enumerations and object references. */
USTRUCT()
struct FFixtureRoute
{
	GENERATED_BODY()

	UPROPERTY()
	FFixturePoint Start;

	UPROPERTY()
	TArray<FFixturePoint> Stops;

	UPROPERTY()
	TArray<EFixtureDetail> Details;

	UPROPERTY()
	EFixtureDetail Detail = EFixtureDetail::Fine;

	UPROPERTY()
	TObjectPtr<UFixturePart> Part;

	UPROPERTY()
	TSoftObjectPtr<UFixturePart> SoftPart;

	UPROPERTY()
	TWeakObjectPtr<UFixturePart> WeakPart;

	UPROPERTY()
	TArray<TObjectPtr<UFixturePart>> Parts;

	UPROPERTY()
	TMap<FString, TObjectPtr<UFixturePart>> PartsByName;

	UPROPERTY()
	TMap<FName, FFixturePoint> PointsByName;
};

/**
 * A fixture with parts.
 * Its tooltip has two lines.
 */
UCLASS(Blueprintable, ClassGroup = (Fixture, Tests), HideCategories = (Rendering, Input),
       meta = (DisplayName = "Fixture Thing"))
class UFixtureThing : public UObject
{
	GENERATED_BODY()

public:
	/** The part, shown inline. */
	UPROPERTY(VisibleAnywhere, Category = "Fixture")
	TObjectPtr<UFixturePart> Part;

	UPROPERTY(EditDefaultsOnly, AdvancedDisplay, Transient, NonTransactional, Category = "Fixture")
	int32 Count = 3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Fixture")
	FFixtureRoute Route;

	/** Adds Amount to Count; returns the new count and the length of Reason. */
	UFUNCTION(BlueprintCallable, Category = "Fixture")
	int32 AddToCount(int32 Amount, const FString& Reason, int32& OutLength);

	UFUNCTION(BlueprintPure, Category = "Fixture")
	static FString DescribeDetail(EFixtureDetail Detail);

	UFUNCTION(CallInEditor, Category = "Fixture")
	void Reset() { Count = 0; }

protected:
	UPROPERTY()
	bool bProtectedFlag = true;

private:
	UPROPERTY(VisibleInstanceOnly, Category = "Fixture")
	FName Hidden = TEXT("hidden");

	UFUNCTION()
	FFixturePoint Scaled(const FFixturePoint& From, float Scale) const;
};
