#include "Host/HostWorldScene.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostMeshGeometry.h"
#include "Host/HostSceneRevision.h"
#include "Host/HostWorldSceneImpl.h"
#include "PrimitiveSceneProxy.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
	std::atomic<uint64> GSceneRevision{1};

	/** An intersect context that carries what the filter needs. */
	struct FFilteredContext
	{
		RTCIntersectContext Context;
		const TArray<FHostScenePrimitive>* Primitives = nullptr;
		const FCollisionQueryParams* Params = nullptr;
		const FHostSceneViewFilter* ViewFilter = nullptr;
	};

	void RejectFilteredHits(const RTCFilterFunctionNArguments* Args)
	{
		const FFilteredContext& Filtered = *reinterpret_cast<const FFilteredContext*>(Args->context);
		for (unsigned int Lane = 0; Lane < Args->N; ++Lane)
		{
			if (Args->valid[Lane] == 0)
			{
				continue;
			}
			const unsigned int Instance = RTCHitN_instID(Args->hit, Args->N, Lane, 0);
			if (Instance >= unsigned(Filtered.Primitives->Num()))
			{
				continue;
			}
			const FHostScenePrimitive& Primitive = (*Filtered.Primitives)[Instance];
			bool bReject = false;
			if (Filtered.Params)
			{
				bReject = Filtered.Params->GetIgnoredActors().Contains(Primitive.Owner) ||
				          Filtered.Params->GetIgnoredComponents().Contains(Primitive.Component);
			}
			if (!bReject && Filtered.ViewFilter)
			{
				bReject = Filtered.ViewFilter->Excludes(Primitive);
			}
			if (bReject)
			{
				Args->valid[Lane] = 0;
			}
		}
	}

	/** Whether a point lies within the world's bounds; NaN does not. */
	bool IsWithinWorld(const FVector3f& Point)
	{
		// Written so that NaN fails every comparison.
		const auto Within = [](float Value) { return FMath::Abs(Value) <= HostMaxTraceCoordinate; };
		return Within(Point.X) && Within(Point.Y) && Within(Point.Z);
	}

	/** Whether Embree may be handed the ray: origin and direction within the world's bounds, a length not NaN. */
	bool IsTraceableRay(const FVector3f& Origin, const FVector3f& Direction, float MaxDistance)
	{
		// Infinity as the length means "without end".
		return IsWithinWorld(Origin) && IsWithinWorld(Direction) && MaxDistance >= 0.0f;
	}

	/**
	 * A power of two that brings a vector of the given squared length to a length in [1, 2), and its inverse.
	 * Both are exact, and found from the exponent alone. The squared length is normal, positive and finite.
	 */
	struct FRayScale
	{
		double Down = 1.0;
		double Up = 1.0;

		static FRayScale Of(double LengthSquared)
		{
			const int64 Exponent = int64(std::bit_cast<uint64>(LengthSquared) >> 52 & 0x7FF) - 1023;
			// Halved towards minus infinity, so that the length over 2^Half lies in [1, 2).
			const int64 Half = Exponent >> 1;
			FRayScale Scale;
			Scale.Down = std::bit_cast<double>(uint64(1023 - Half) << 52);
			Scale.Up = std::bit_cast<double>(uint64(1023 + Half) << 52);
			return Scale;
		}
	};

	void InitRay(RTCRayHit& RayHit, const FVector3f& Origin, const FVector3f& Direction, float MaxDistance)
	{
		RayHit.ray.org_x = Origin.X;
		RayHit.ray.org_y = Origin.Y;
		RayHit.ray.org_z = Origin.Z;
		RayHit.ray.dir_x = Direction.X;
		RayHit.ray.dir_y = Direction.Y;
		RayHit.ray.dir_z = Direction.Z;
		RayHit.ray.tnear = 0.0f;
		RayHit.ray.tfar = MaxDistance;
		RayHit.ray.time = 0.0f;
		RayHit.ray.mask = ~0u;
		RayHit.ray.id = 0;
		RayHit.ray.flags = 0;
		RayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
		RayHit.hit.primID = RTC_INVALID_GEOMETRY_ID;
		RayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
	}

	// The helpers below run once per trace or per pixel: they live here, where the calls to them are
	// direct and can be inlined, rather than behind the library's exported symbols.

	/** Whether a query ignoring these could have a hit to reject (the scene's owners as of its sync). */
	template <typename FOwnerIndex> bool IgnoresAnyOwner(const FOwnerIndex& Index, const FCollisionQueryParams& Params)
	{
		auto Owns = [&Index](const void* Object)
		{
			const uint32 Bit = FOwnerIndex::OwnerBit(Object);
			return (Index.OwnerBits[Bit >> 6] >> (Bit & 63) & 1) != 0 &&
			       std::binary_search(Index.Owners.GetData(), Index.Owners.GetData() + Index.Owners.Num(), Object,
			                          std::less<const void*>());
		};
		for (const AActor* Actor : Params.GetIgnoredActors())
		{
			if (Owns(Actor))
			{
				return true;
			}
		}
		for (const UPrimitiveComponent* Component : Params.GetIgnoredComponents())
		{
			if (Owns(Component))
			{
				return true;
			}
		}
		return false;
	}

	/** A triangle's unit normal in world space. */
	FVector FaceNormal(const FHostScenePrimitive& Primitive, const FHostMeshGeometry& Geometry, int32 Triangle)
	{
		const FVector A(Geometry.Positions[Geometry.Indices[Triangle * 3 + 0]]);
		const FVector B(Geometry.Positions[Geometry.Indices[Triangle * 3 + 1]]);
		const FVector C(Geometry.Positions[Geometry.Indices[Triangle * 3 + 2]]);
		const FVector Face = FVector::CrossProduct(B - A, C - A);
		// FMatrix::TransformVector written out, to the same bits.
		const double(&M)[4][4] = Primitive.NormalToWorld.M;
		return FVector(Face.X * M[0][0] + Face.Y * M[1][0] + Face.Z * M[2][0] + 0.0 * M[3][0],
		               Face.X * M[0][1] + Face.Y * M[1][1] + Face.Z * M[2][1] + 0.0 * M[3][1],
		               Face.X * M[0][2] + Face.Y * M[1][2] + Face.Z * M[2][2] + 0.0 * M[3][2])
		    .GetSafeNormal();
	}

	/** The normal reported for a ray that met the face: turned to face against Direction when bTowardsRay. */
	FVector3f FacingNormal(FVector Normal, const FVector3f& Direction, bool bTowardsRay)
	{
		if (bTowardsRay && FVector::DotProduct(Normal, FVector(Direction)) > 0.0)
		{
			Normal = -Normal;
		}
		return FVector3f(Normal);
	}

	/**
	 * The face a thread's last trace met and its normal. Neighbouring rays of a picture mostly meet the
	 * same face, and the normal is most of what a trace costs beyond the ray itself. Keyed by the sync
	 * that made the scene, so nothing outlives a change.
	 */
	struct FLastFace
	{
		uint64 Generation = 0;
		int32 PrimitiveIndex = -1;
		int32 Triangle = -1;
		const FHostMeshGeometry* Geometry = nullptr;
		FVector Normal = FVector(0.0, 0.0, 0.0);
	};
	// Constant-initialised, and initial-exec as the library is loaded with the program: an access is an
	// offset from the thread pointer, with no call.
	thread_local FLastFace GLastTracedFace __attribute__((tls_model("initial-exec")));
} // namespace

void FHostSceneRevision::Bump()
{
	GSceneRevision.fetch_add(1, std::memory_order_acq_rel);
}

uint64 FHostSceneRevision::Get()
{
	return GSceneRevision.load(std::memory_order_acquire);
}

bool FHostSceneViewFilter::Excludes(const FHostScenePrimitive& Primitive) const
{
	if (bGameView && (Primitive.bHiddenInGame || Primitive.bEditorOnly))
	{
		return true;
	}
	if (ShowOnlyActors.Num() > 0 && !ShowOnlyActors.Contains(Primitive.Owner))
	{
		return true;
	}
	return HiddenActors.Contains(Primitive.Owner) || HiddenComponents.Contains(Primitive.Component);
}

FHostWorldScene::FHostWorldScene(UWorld& InWorld) : World(InWorld), Impl(MakeUnique<FImpl>()) {}

FHostWorldScene::~FHostWorldScene() = default;

uint64 FHostWorldScene::CurrentRevision()
{
	return FHostSceneRevision::Get();
}

void FHostWorldScene::Sync() const
{
	if (IsInStep())
	{
		return;
	}
	std::lock_guard<std::mutex> Lock(SyncMutex);
	if (!IsInStep())
	{
		SyncLocked();
	}
}

void* FHostWorldScene::GetTraceSceneHandle(ECollisionChannel Channel, bool bComplex) const
{
	Sync();
	return Impl->GetTraceScene(Primitives, Channel, bComplex);
}

bool FHostWorldScene::LineTrace(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
                                const FCollisionQueryParams& Params) const
{
	OutHit.Init(Start, End);
	const FVector Delta = End - Start;
	const double LengthSquared = Delta.SizeSquared();
	// A point that is not finite or lies beyond the world's bounds hits nothing, nor does a trace too short to
	// have a direction or too long for a float.
	constexpr double Shortest = double(UE_KINDA_SMALL_NUMBER) * double(UE_KINDA_SMALL_NUMBER);
	constexpr double Longest = double(std::numeric_limits<float>::max()) * double(std::numeric_limits<float>::max());
	if (!(LengthSquared >= Shortest && LengthSquared < Longest) || Channel < 0 || Channel >= ECC_MAX ||
	    !IsWithinWorld(FVector3f(Start)))
	{
		return false;
	}
	if (SyncedRevision.load(std::memory_order_acquire) != GSceneRevision.load(std::memory_order_acquire))
	{
		Sync();
	}
	RTCScene Scene = Impl->GetTraceScene(Primitives, Channel, Params.bTraceComplex);
	if (!Scene)
	{
		return false;
	}
	// The ray runs along the trace scaled by a power of two to a length between 1 and 2: exact, and ready at
	// once, where a unit direction would keep the intersection waiting on a square root and a division. The
	// trace's own length is worked out while the ray is traced.
	const FRayScale Scale = FRayScale::Of(LengthSquared);
	const FVector3f RayDirection(Delta * Scale.Down);
	RTCRayHit RayHit;
	InitRay(RayHit, FVector3f(Start), RayDirection, float(Scale.Up));
	FFilteredContext Filtered;
	rtcInitIntersectContext(&Filtered.Context);
	if (IgnoresAnyOwner(*Impl, Params))
	{
		Filtered.Context.filter = &RejectFilteredHits;
		Filtered.Primitives = &Primitives;
		Filtered.Params = &Params;
	}
	rtcIntersect1(Scene, &Filtered.Context, &RayHit);
	const double Length = std::sqrt(LengthSquared);
	if (RayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
	{
		return false;
	}
	const int32 PrimitiveIndex = int32(RayHit.hit.instID[0]);
	const FHostScenePrimitive& Primitive = Primitives[PrimitiveIndex];
	// A trace against the triangles reports a face's own normal, so a caller can tell a face seen from behind;
	// simple shapes are only ever met from outside.
	const FHostMeshGeometry* Geometry = Impl->TraceGeometry[PrimitiveIndex].Geometry[Params.bTraceComplex ? 1 : 0];
	FVector3f Normal;
	if (Geometry)
	{
		FLastFace& Last = GLastTracedFace;
		const int32 Triangle = int32(RayHit.hit.primID);
		if (Last.Generation != Impl->Generation || Last.PrimitiveIndex != PrimitiveIndex || Last.Triangle != Triangle ||
		    Last.Geometry != Geometry)
		{
			Last.Generation = Impl->Generation;
			Last.PrimitiveIndex = PrimitiveIndex;
			Last.Triangle = Triangle;
			Last.Geometry = Geometry;
			Last.Normal = FaceNormal(Primitive, *Geometry, Triangle);
		}
		Normal = FacingNormal(Last.Normal, RayDirection, !Params.bTraceComplex);
	}
	else
	{
		Normal = FVector3f(-Delta / Length);
	}
	// The fraction of the trace: the ray's distance scaled back, exactly.
	const double Time = double(RayHit.ray.tfar) * Scale.Down;
	OutHit.bBlockingHit = true;
	OutHit.Time = float(Time);
	OutHit.Distance = float(Time * Length);
	OutHit.Location = Start + Delta * Time;
	OutHit.ImpactPoint = OutHit.Location;
	OutHit.Normal = FVector(Normal);
	OutHit.ImpactNormal = OutHit.Normal;
	OutHit.FaceIndex = int32(RayHit.hit.primID);
	OutHit.Item = Primitive.Item;
	OutHit.Component = Primitive.WeakComponent;
	OutHit.HitObjectHandle.Actor = Primitive.WeakOwner;
	return true;
}

bool FHostWorldScene::CastViewRay(const FVector3f& Origin, const FVector3f& Direction, float MaxDistance,
                                  const FHostSceneViewFilter& Filter, FHostRayHit& OutHit) const
{
	OutHit = FHostRayHit();
	if (!IsTraceableRay(Origin, Direction, MaxDistance))
	{
		return false;
	}
	RTCScene Scene = Impl->GetRenderScene(Primitives);
	if (!Scene)
	{
		return false;
	}
	RTCRayHit RayHit;
	InitRay(RayHit, Origin, Direction, MaxDistance);
	FFilteredContext Filtered;
	rtcInitIntersectContext(&Filtered.Context);
	if (!Filter.IsEmpty())
	{
		Filtered.Context.filter = &RejectFilteredHits;
		Filtered.Primitives = &Primitives;
		Filtered.ViewFilter = &Filter;
	}
	rtcIntersect1(Scene, &Filtered.Context, &RayHit);
	if (RayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
	{
		return false;
	}
	OutHit.PrimitiveIndex = int32(RayHit.hit.instID[0]);
	OutHit.TriangleIndex = int32(RayHit.hit.primID);
	OutHit.Distance = RayHit.ray.tfar;
	OutHit.U = RayHit.hit.u;
	OutHit.V = RayHit.hit.v;
	const FHostScenePrimitive& Primitive = Primitives[OutHit.PrimitiveIndex];
	OutHit.Normal = FacingNormal(FaceNormal(Primitive, *Primitive.Geometry, OutHit.TriangleIndex), Direction, true);
	return true;
}

struct FHostWorldScene::FProxyEntry
{
	TWeakObjectPtr<UPrimitiveComponent> Component;
	TUniquePtr<FPrimitiveSceneProxy> Proxy;
};

FPrimitiveSceneProxy* FHostWorldScene::GetSceneProxy(UPrimitiveComponent& Component) const
{
	TArray<const void*> Gone;
	for (const TPair<const void*, TSharedPtr<FProxyEntry>>& Entry : Proxies)
	{
		if (!Entry.Value->Component.IsValid())
		{
			Gone.Add(Entry.Key);
		}
	}
	for (const void* Key : Gone)
	{
		Proxies.Remove(Key);
	}
	TSharedPtr<FProxyEntry>& Entry = Proxies.FindOrAdd(&Component);
	if (!Entry || Entry->Component.Get() != &Component)
	{
		Entry = MakeShared<FProxyEntry>();
		Entry->Component = &Component;
		Entry->Proxy.Reset(Component.CreateSceneProxy());
		Component.ClearRenderStateDirty();
	}
	else if (Component.IsRenderStateDirty())
	{
		Entry->Proxy.Reset();
		Entry->Proxy.Reset(Component.CreateSceneProxy());
		Component.ClearRenderStateDirty();
	}
	// Moves reach a proxy as a new transform, as the engine sends them, without making it again.
	if (Entry->Proxy)
	{
		Entry->Proxy->HostSetLocalToWorld(Component.GetComponentTransform().ToMatrixWithScale());
	}
	return Entry->Proxy.Get();
}
