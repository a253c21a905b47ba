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
	 * The actors and components that own a primitive, sorted by address after a sync, and one bit per
	 * hash of each address. A query that ignores none of them has nothing to filter out, and runs without
	 * the per-hit filter call; most ignored objects own nothing, and a clear bit says so at once.
	 */
	TArray<const void*> Owners;
	uint64 OwnerBits[64] = {};

	static uint32 OwnerBit(const void* Object)
	{
		return uint32((uint64(reinterpret_cast<uintptr_t>(Object)) * 0x9E3779B97F4A7C15ull) >> 52);
	}
	/** Sorts the owners and sets their bits, once they are all in. */
	void IndexOwners();

	/** A number no other sync of any scene had: what a thread keeps of this sync's scene is keyed by it. */
	uint64 Generation = 0;

	std::mutex BuildMutex;
	std::atomic<RTCScene> RenderScene{nullptr};
	std::atomic<RTCScene> TraceScenes[ECC_MAX][2] = {};

private:
	RTCScene BuildTraceScene(const TArray<FHostScenePrimitive>& Primitives, ECollisionChannel Channel, bool bComplex);
	RTCScene BuildTopScene(const TArray<FHostScenePrimitive>& Primitives, TFunctionRef<RTCScene(int32)> SceneOf);
};
