#pragma once

// The ray-traced copy of a world: every registered primitive component with triangles (static
// meshes, the instances of instanced static meshes) as an instance of its mesh in Embree scenes,
// brought in step with the world whenever the scene revision moved. Traces and the renderer both
// read it; several threads may trace and render at once while nothing changes the world.

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"

#include <atomic>
#include <mutex>

class AActor;
class FPrimitiveSceneProxy;
class UPrimitiveComponent;
class UTexture2D;
class UWorld;
struct FHostMeshGeometry;

/** One placed mesh of the scene (a component, or one instance of an instanced component). */
struct ENGINE_API FHostScenePrimitive
{
	UPrimitiveComponent* Component = nullptr;
	AActor* Owner = nullptr;
	TWeakObjectPtr<UPrimitiveComponent> WeakComponent;
	TWeakObjectPtr<AActor> WeakOwner;
	/** The instance index; -1 for a plain component. */
	int32 Item = -1;
	/** A stable number of the primitive in the scene (1-based; 0 means nothing). */
	uint32 ObjectId = 0;
	FMatrix LocalToWorld = FMatrix::Identity;
	/** Transforms local normals to world space (inverse transpose of LocalToWorld). */
	FMatrix NormalToWorld = FMatrix::Identity;
	/** The mesh's triangles (owned by the mesh, which the scene keeps alive while it is in step). */
	const FHostMeshGeometry* Geometry = nullptr;
	/** The mesh the triangles belong to. */
	const void* MeshKey = nullptr;
	/** What the surface looks like. */
	FLinearColor BaseColor = FLinearColor::White;
	const UTexture2D* BaseColorTexture = nullptr;
	bool bUnlit = false;
	/** Whether BaseColor's alpha (times the texture's, with bTextureAlpha) lets what is behind show. */
	bool bTranslucent = false;
	bool bTextureAlpha = false;
	/** Visibility switches the views filter on. */
	bool bShown = true;
	bool bHiddenInGame = false;
	bool bEditorOnly = false;
	/** Which channels its body blocks, for queries. */
	uint32 BlockingChannels = 0;
};

/** What a view leaves out of the picture. */
struct ENGINE_API FHostSceneViewFilter
{
	/** Game views drop components hidden in game, editor-only ones and actors hidden in game. */
	bool bGameView = false;
	TArray<const AActor*> HiddenActors;
	TArray<const UPrimitiveComponent*> HiddenComponents;
	/** Actors to draw alone (when not empty). */
	TArray<const AActor*> ShowOnlyActors;

	bool IsEmpty() const
	{
		return !bGameView && HiddenActors.Num() == 0 && HiddenComponents.Num() == 0 && ShowOnlyActors.Num() == 0;
	}
	bool Excludes(const FHostScenePrimitive& Primitive) const;
};

/** The nearest surface a ray met. */
struct ENGINE_API FHostRayHit
{
	/** Index of the primitive; -1 for no hit. */
	int32 PrimitiveIndex = -1;
	int32 TriangleIndex = -1;
	float Distance = 0.0f;
	/** Barycentric coordinates on the triangle. */
	float U = 0.0f;
	float V = 0.0f;
	/** The triangle's normal in world space, facing the ray's start. */
	FVector3f Normal = FVector3f(0, 0, 0);
};

/** A world's ray-traced scene. */
class ENGINE_API FHostWorldScene
{
public:
	explicit FHostWorldScene(UWorld& InWorld);
	~FHostWorldScene();
	FHostWorldScene(const FHostWorldScene&) = delete;
	FHostWorldScene& operator=(const FHostWorldScene&) = delete;

	/** Brings the scene in step with the world when anything changed since the last time. */
	void Sync() const;

	/** The first body on the line that blocks Channel; fills OutHit as the engine's traces do. */
	bool LineTrace(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
	               const FCollisionQueryParams& Params) const;

	/** The nearest visible surface along a ray (Direction of unit length), within MaxDistance. */
	bool CastViewRay(const FVector3f& Origin, const FVector3f& Direction, float MaxDistance,
	                 const FHostSceneViewFilter& Filter, FHostRayHit& OutHit) const;

	/** The primitives as of the last Sync (index = Embree instance id). */
	const TArray<FHostScenePrimitive>& GetPrimitives() const { return Primitives; }

	/**
	 * The Embree scene (RTCScene) that traces of a channel use, after a Sync: triangle collision when
	 * bComplex, simple shapes otherwise. For measuring against Embree's own queries.
	 */
	void* GetTraceSceneHandle(ECollisionChannel Channel, bool bComplex) const;

	/**
	 * The component's scene proxy, made again when its render state was marked dirty (game thread);
	 * null when it draws nothing. Proxies of components that are gone are freed here too.
	 */
	FPrimitiveSceneProxy* GetSceneProxy(UPrimitiveComponent& Component) const;

private:
	struct FImpl;

	void SyncLocked() const;
	void AddComponent(AActor& Actor, class UStaticMeshComponent& Component, class UStaticMesh& Mesh) const;
	bool IsInStep() const { return SyncedRevision.load(std::memory_order_acquire) == CurrentRevision(); }
	static uint64 CurrentRevision();

	UWorld& World;
	TUniquePtr<FImpl> Impl;
	mutable TArray<FHostScenePrimitive> Primitives;
	struct FProxyEntry;
	mutable TMap<const void*, TSharedPtr<FProxyEntry>> Proxies;
	mutable std::mutex SyncMutex;
	mutable std::atomic<uint64> SyncedRevision{~uint64(0)};
};
