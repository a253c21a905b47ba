#include "Host/HostWorldScene.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostMeshGeometry.h"
#include "Host/HostSceneRevision.h"
#include "Host/HostWorldSceneImpl.h"
#include "PrimitiveSceneProxy.h"

#include <cmath>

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

	/** Whether Embree may be handed the ray: origin and direction within the world's bounds, a length not NaN. */
	bool IsTraceableRay(const FVector3f& Origin, const FVector3f& Direction, float MaxDistance)
	{
		// Written so that NaN fails every comparison; infinity as the length means "without end".
		const auto Within = [](float Value) { return FMath::Abs(Value) <= HostMaxTraceCoordinate; };
		return Within(Origin.X) && Within(Origin.Y) && Within(Origin.Z) && Within(Direction.X) && Within(Direction.Y) &&
		       Within(Direction.Z) && MaxDistance >= 0.0f;
	}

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
	OutHit = FHitResult();
	OutHit.TraceStart = Start;
	OutHit.TraceEnd = End;
	const FVector Delta = End - Start;
	const double Length = Delta.Size();
	// A point that is not finite or lies beyond the world's bounds hits nothing.
	const FVector Direction = Delta / Length;
	if (!(Length >= UE_KINDA_SMALL_NUMBER) || Channel < 0 || Channel >= ECC_MAX ||
	    !IsTraceableRay(FVector3f(Start), FVector3f(Direction), float(Length)) || !std::isfinite(float(Length)))
	{
		return false;
	}
	Sync();
	RTCScene Scene = Impl->GetTraceScene(Primitives, Channel, Params.bTraceComplex);
	if (!Scene)
	{
		return false;
	}
	RTCRayHit RayHit;
	InitRay(RayHit, FVector3f(Start), FVector3f(Direction), float(Length));
	FFilteredContext Filtered;
	rtcInitIntersectContext(&Filtered.Context);
	if (Params.GetIgnoredActors().Num() > 0 || Params.GetIgnoredComponents().Num() > 0)
	{
		Filtered.Context.filter = &RejectFilteredHits;
		Filtered.Primitives = &Primitives;
		Filtered.Params = &Params;
	}
	rtcIntersect1(Scene, &Filtered.Context, &RayHit);
	if (RayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
	{
		return false;
	}
	const int32 PrimitiveIndex = int32(RayHit.hit.instID[0]);
	const FHostScenePrimitive& Primitive = Primitives[PrimitiveIndex];
	const FVector3f Normal = Impl->TraceNormal(Primitive, PrimitiveIndex, int32(RayHit.hit.primID),
	                                           FVector3f(Direction), Params.bTraceComplex);
	OutHit.bBlockingHit = true;
	OutHit.Distance = RayHit.ray.tfar;
	OutHit.Time = float(RayHit.ray.tfar / Length);
	OutHit.Location = Start + Direction * double(RayHit.ray.tfar);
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
	OutHit.Normal =
	    FHostWorldScene::FImpl::TriangleNormal(Primitive, *Primitive.Geometry, OutHit.TriangleIndex, Direction);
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
