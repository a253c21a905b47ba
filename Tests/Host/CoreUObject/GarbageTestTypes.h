#pragma once

// Reflected types of the garbage-collection tests: a node that refers to other nodes in every way
// the collector follows (and one it must not).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "GarbageTestTypes.generated.h"

class UGarbageTestNode;

USTRUCT()
struct FGarbageTestHolder
{
	GENERATED_BODY()

	UPROPERTY()
	TObjectPtr<UGarbageTestNode> Node;

	UPROPERTY()
	TArray<TObjectPtr<UGarbageTestNode>> Nodes;
};

UCLASS()
class UGarbageTestNode : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<UGarbageTestNode> Ref;

	UPROPERTY()
	TArray<TObjectPtr<UGarbageTestNode>> List;

	UPROPERTY()
	TMap<FString, TObjectPtr<UGarbageTestNode>> ByName;

	UPROPERTY()
	TMap<TObjectPtr<UGarbageTestNode>, int32> Counts;

	UPROPERTY()
	FGarbageTestHolder Holder;

	UPROPERTY()
	TWeakObjectPtr<UGarbageTestNode> Weak;

	UPROPERTY()
	int32 Value = 0;

	/** Not reflected: the class reports it from AddReferencedObjects. */
	UGarbageTestNode* Hidden = nullptr;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
