// The value types of collision queries.

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"

// Shared default instances for queries that pass no parameters.
const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
    : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

// A null actor adds nothing, and AddUnique lists each actor once however often it is added.
void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		IgnoredActors.AddUnique(InIgnoreActor);
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoredComponents.AddUnique(InIgnoreComponent);
	}
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
	// The endpoints are copied before *this is replaced, since the reset overwrites them.
	const FVector SavedStart = TraceStart;
	const FVector SavedEnd = TraceEnd;
	*this = FHitResult(InTime);
	if (bPreserveTraceData)
	{
		TraceStart = SavedStart;
		TraceEnd = SavedEnd;
	}
}
