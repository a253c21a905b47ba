#pragma once

// Reflected types of the object-model tests, declared as plug-in headers declare theirs.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "ReflectionTestTypes.generated.h"

UENUM(BlueprintType)
enum class ETestQuality : uint8
{
	Low UMETA(DisplayName = "Low  (fast)"),
	High UMETA(DisplayName = "High"),
	Ultra
};

USTRUCT()
struct FTestInner
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Count = 7;

	UPROPERTY()
	FString Label = TEXT("inner");
};

USTRUCT(BlueprintType)
struct FTestRecord
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tests", meta = (ToolTip = "The id"))
	FString Id;

	UPROPERTY()
	bool bEnabled = true;

	UPROPERTY()
	float Scale = 1.5f;

	UPROPERTY()
	int64 Big = 0;

	UPROPERTY(meta = (UIMin = "-5.0", UIMax = "5.0"))
	double Bias = 0.0;

	UPROPERTY()
	FName Tag;

	UPROPERTY()
	ETestQuality Quality = ETestQuality::High;

	UPROPERTY()
	FTestInner Inner;

	UPROPERTY()
	TArray<FTestInner> Items;

	UPROPERTY()
	TArray<FString> Names;
};

UCLASS(Abstract)
class UTestBase : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Tests")
	float Multiplier = 1.0f;
};

UCLASS(config = Engine)
class UTestThing : public UTestBase
{
	GENERATED_BODY()

public:
	UTestThing();

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tests")
	TObjectPtr<UTestThing> Child;

	UPROPERTY(EditAnywhere, Category = "Tests", meta = (DisplayName = "Show Arrow"))
	bool bShowArrow = true;

	UPROPERTY()
	int32 GridX = 3;

	UFUNCTION(BlueprintPure, BlueprintCallable, Category = "Tests")
	UTestThing* GetChild() const { return Child; }

	UFUNCTION(BlueprintCallable, Category = "Tests")
	int32 AddToGrid(int32 Amount, const FString& Why);

	/** The class of the last object whose PostEditChangeProperty ran, for the tests. */
	FName LastChangedProperty;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

private:
	/** Registered from Z_Construct_UClass_UTestThing_Statics, which the generated body befriends. */
	UPROPERTY()
	int32 Secret = 5;
};
