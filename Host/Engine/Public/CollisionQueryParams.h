#pragma once

// The options of a collision query: its tag, triangle or simple collision, and what it ignores.

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;
class UPrimitiveComponent;

/** How a trace looks at the world. */
struct ENGINE_API FCollisionQueryParams
{
	FCollisionQueryParams() = default;
	explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false,
	                               const AActor* InIgnoreActor = nullptr);

	/** A name for the query (for statistics and debugging). */
	FName TraceTag;
	/** Whether the trace hits triangle meshes rather than simple collision shapes. */
	bool bTraceComplex = false;
	/** Whether the physical material of the hit is wanted (Host has none). */
	bool bReturnPhysicalMaterial = false;

	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	void ClearIgnoredActors() { IgnoredActors.Empty(); }
	const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
	const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoredComponents; }

	static const FCollisionQueryParams DefaultQueryParam;

private:
	TArray<const AActor*> IgnoredActors;
	TArray<const UPrimitiveComponent*> IgnoredComponents;
};

/** Per-channel answers a query asks of the bodies it meets (Host uses the bodies' own). */
struct ENGINE_API FCollisionResponseParams
{
	FCollisionResponseParams() = default;
	explicit FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse) {}

	FCollisionResponseContainer CollisionResponse;

	static const FCollisionResponseParams DefaultResponseParam;
};
