#pragma once

// The Embree side of a world's scene: one bottom-level scene per mesh (triangles) and per body
// setup (simple shapes), cached across syncs, and the top-level scenes of instances rebuilt at
// each sync: one for the views, one per channel and collision complexity for traces.

#include "CoreMinimal.h"
#include "Host/HostMeshGeometry.h"
#include "Host/HostWorldScene.h"
#include "UObject/WeakObjectPtr.h"

#include <embree3/rtcore.h>

#include <atomic>
#include <mutex>

/** The shared Embree device (made on first use, kept for the process). */
RTCDevice HostEmbreeDevice();

/**
 * Embree asserts (and so aborts the process) on a ray whose origin or direction has a coordinate beyond about
 * 1.8e18, NaN or infinity, also once an instance carried it into its own space. The world keeps to the engine's
 * large-world bounds: rays and instance transforms within 2^43 cm, and instances whose inverse scales by at most
 * 3e4 (a prop shrunk below 1/30,000), so that no ray carried into an instance ever leaves Embree's range.
 */
constexpr float HostMaxTraceCoordinate = 8796093022208.0f;
constexpr float HostMaxInstanceScale = 3.0e4f;

struct FHostWorldScene::FImpl
{
	/** A cached bottom-level scene and the triangles it was made from. */
	struct FMeshScene
	{
		RTCScene Scene = nullptr;
		uint64 Revision = 0;
		FWeakObjectPtr Source;
		/** The triangles when the cache owns them (simple shapes); null for a mesh's own. */
		TUniquePtr<FHostMeshGeometry> OwnedGeometry;
		const FHostMeshGeometry* Geometry = nullptr;
	};

	/** Trace geometry of one primitive: triangle collision and simple shapes. */
	struct FTraceGeometry
	{
		RTCScene Scene[2] = {nullptr, nullptr};
		const FHostMeshGeometry* Geometry[2] = {nullptr, nullptr};
	};

	FImpl() = default;
	~FImpl();

	/** The bottom-level scene of a geometry, rebuilt when Revision changed; null for no triangles. */
	FMeshScene& MeshScene(TMap<const void*, FMeshScene>& Cache, const UObject* Source, uint64 Revision,
	                      const FHostMeshGeometry* Geometry, TUniquePtr<FHostMeshGeometry> Owned);
	/** Drops cached scenes whose source is gone. */
	void PruneCaches();
	/** Drops the top-level scenes (the next query makes them again). */
	void ReleaseTopScenes();

	RTCScene GetTraceScene(const TArray<FHostScenePrimitive>& Primitives, ECollisionChannel Channel, bool bComplex);
	RTCScene GetRenderScene(const TArray<FHostScenePrimitive>& Primitives);

	/** A triangle's world normal, turned to face against Direction when bTowardsRay. */
	static FVector3f TriangleNormal(const FHostScenePrimitive& Primitive, const FHostMeshGeometry& Geometry,
	                                int32 Triangle, const FVector3f& Direction, bool bTowardsRay = true);
	FVector3f TraceNormal(const FHostScenePrimitive& Primitive, int32 PrimitiveIndex, int32 Triangle,
	                      const FVector3f& Direction, bool bComplex) const;

	TMap<const void*, FMeshScene> MeshScenes;
	TMap<const void*, FMeshScene> SimpleScenes;
	/** Per primitive, in the order of the primitives. */
	TArray<FTraceGeometry> TraceGeometry;

	std::mutex BuildMutex;
	std::atomic<RTCScene> RenderScene{nullptr};
	std::atomic<RTCScene> TraceScenes[ECC_MAX][2] = {};

private:
	RTCScene BuildTopScene(const TArray<FHostScenePrimitive>& Primitives, TFunctionRef<RTCScene(int32)> SceneOf);
};
