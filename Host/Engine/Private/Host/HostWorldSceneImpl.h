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

	/** A triangle's world normal, turned to face against Direction when bTowardsRay. */
	static FVector3f TriangleNormal(const FHostScenePrimitive& Primitive, const FHostMeshGeometry& Geometry,
	                                int32 Triangle, const FVector3f& Direction, bool bTowardsRay = true)
	{
		const FVector A(Geometry.Positions[Geometry.Indices[Triangle * 3 + 0]]);
		const FVector B(Geometry.Positions[Geometry.Indices[Triangle * 3 + 1]]);
		const FVector C(Geometry.Positions[Geometry.Indices[Triangle * 3 + 2]]);
		const FVector Face = FVector::CrossProduct(B - A, C - A);
		// FMatrix::TransformVector written out (to the same bits): every hit of every trace comes here.
		const double(&M)[4][4] = Primitive.NormalToWorld.M;
		FVector Normal = FVector(Face.X * M[0][0] + Face.Y * M[1][0] + Face.Z * M[2][0] + 0.0 * M[3][0],
		                         Face.X * M[0][1] + Face.Y * M[1][1] + Face.Z * M[2][1] + 0.0 * M[3][1],
		                         Face.X * M[0][2] + Face.Y * M[1][2] + Face.Z * M[2][2] + 0.0 * M[3][2])
		                     .GetSafeNormal();
		if (bTowardsRay && FVector::DotProduct(Normal, FVector(Direction)) > 0.0)
		{
			Normal = -Normal;
		}
		return FVector3f(Normal);
	}

	/** The normal a trace reports for a triangle of a primitive's trace geometry. */
	FVector3f TraceNormal(const FHostScenePrimitive& Primitive, int32 PrimitiveIndex, int32 Triangle,
	                      const FVector3f& Direction, bool bComplex) const
	{
		const FHostMeshGeometry* Geometry = TraceGeometry[PrimitiveIndex].Geometry[bComplex ? 1 : 0];
		// A trace against the triangles reports a face's own normal, so a caller can tell a face seen from
		// behind; simple shapes are only ever met from outside.
		return Geometry ? TriangleNormal(Primitive, *Geometry, Triangle, Direction, !bComplex) : -Direction;
	}

	TMap<const void*, FMeshScene> MeshScenes;
	TMap<const void*, FMeshScene> SimpleScenes;
	/** Per primitive, in the order of the primitives. */
	TArray<FTraceGeometry> TraceGeometry;
	/**
	 * The actors and components that own a primitive. A query that ignores none of them has nothing to
	 * filter out, and runs without the per-hit filter call.
	 */
	TSet<const void*> Owners;

	/** Whether a query ignoring these could have a hit to reject. */
	bool IgnoresAnyOwner(const FCollisionQueryParams& Params) const;

	std::mutex BuildMutex;
	std::atomic<RTCScene> RenderScene{nullptr};
	std::atomic<RTCScene> TraceScenes[ECC_MAX][2] = {};

private:
	RTCScene BuildTraceScene(const TArray<FHostScenePrimitive>& Primitives, ECollisionChannel Channel, bool bComplex);
	RTCScene BuildTopScene(const TArray<FHostScenePrimitive>& Primitives, TFunctionRef<RTCScene(int32)> SceneOf);
};
