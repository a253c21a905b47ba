#pragma once

// FHitResult: what a trace hit: the actor, the component, the instance, where and facing which way.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <new>

class AActor;
class UPrimitiveComponent;

/** The actor a hit names. */
struct ENGINE_API FActorInstanceHandle
{
	FActorInstanceHandle() = default;
	explicit FActorInstanceHandle(AActor* InActor) : Actor(InActor) {}

	AActor* GetActor() const { return Actor.Get(); }
	bool IsValid() const { return Actor.IsValid(); }

	TWeakObjectPtr<AActor> Actor;
};

/** One hit of a trace. */
struct ENGINE_API FHitResult
{
	FHitResult() = default;
	explicit FHitResult(float InTime) : Time(InTime) {}
	FHitResult(FVector Start, FVector End) : TraceStart(Start), TraceEnd(End) {}

	/** Index of the face (triangle) that was hit; -1 without a hit. */
	int32 FaceIndex = -1;
	/** Where along the trace the hit lies, 0 at its start and 1 at its end. */
	float Time = 1.0f;
	/** Distance from the start to the hit, cm. */
	float Distance = 0.0f;
	/** The hit point. */
	FVector Location = FVector::ZeroVector;
	FVector ImpactPoint = FVector::ZeroVector;
	/** The surface normal at the hit, facing the trace's start. */
	FVector Normal = FVector::ZeroVector;
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;
	/** The instance of an instanced component that was hit; -1 for other components. */
	int32 Item = -1;
	/** Whether the trace was stopped by a blocking hit. */
	uint8 bBlockingHit : 1 = false;
	uint8 bStartPenetrating : 1 = false;
	FActorInstanceHandle HitObjectHandle;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	AActor* GetActor() const { return HitObjectHandle.GetActor(); }
	UPrimitiveComponent* GetComponent() const { return Component.Get(); }
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

	void Reset(float InTime = 1.0f, bool bPreserveTraceData = true);

	/** Empties the result in place (a trace's first step; assigning a fresh one costs a copy of it). */
	void Init() { ::new (this) FHitResult; }
	/** Empties the result in place and records the trace's ends. */
	void Init(FVector Start, FVector End)
	{
		Init();
		TraceStart = Start;
		TraceEnd = End;
	}
};
