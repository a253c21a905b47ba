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

	/** The top-level scene of a channel's traces, built on first use after a sync. */
	RTCScene GetTraceScene(const TArray<FHostScenePrimitive>& Primitives, ECollisionChannel Channel, bool bComplex)
	{
		if (RTCScene Scene = TraceScenes[Channel][bComplex ? 1 : 0].load(std::memory_order_acquire))
		{
			return Scene;
		}
		return BuildTraceScene(Primitives, Channel, bComplex);
	}
	RTCScene GetRenderScene(const TArray<FHostScenePrimitive>& Primitives);

	TMap<const void*, FMeshScene> MeshScenes;
	TMap<const void*, FMeshScene> SimpleScenes;
	/** Per primitive, in the order of the primitives. */
	TArray<FTraceGeometry> TraceGeometry;
	/**
	 * The actors and components that own a primitive, sorted by address after a sync. A query that ignores
	 * none of them has nothing to filter out, and runs without the per-hit filter call.
	 */
	TArray<const void*> Owners;

	std::mutex BuildMutex;
	std::atomic<RTCScene> RenderScene{nullptr};
	std::atomic<RTCScene> TraceScenes[ECC_MAX][2] = {};

private:
	RTCScene BuildTraceScene(const TArray<FHostScenePrimitive>& Primitives, ECollisionChannel Channel, bool bComplex);
	RTCScene BuildTopScene(const TArray<FHostScenePrimitive>& Primitives, TFunctionRef<RTCScene(int32)> SceneOf);
};
