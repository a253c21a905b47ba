// Bringing a world's Embree scenes in step with its components.

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostMaterials.h"
#include "Host/HostWorldSceneImpl.h"
#include "PhysicsEngine/BodySetup.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
	std::atomic<uint64> GSyncGenerations{0};

	/** The trace flag a body's queries use: the one its physics meshes were made with. */
	ECollisionTraceFlag EffectiveTraceFlag(const UBodySetup& BodySetup)
	{
		return BodySetup.HasCreatedPhysicsMeshes() ? BodySetup.GetCookedTraceFlag() : BodySetup.GetCollisionTraceFlag();
	}

	void ToEmbreeTransform(const FMatrix& M, float Out[12])
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Column = 0; Column < 3; ++Column)
			{
				Out[Row * 3 + Column] = float(M.M[Row][Column]);
			}
		}
	}

	/**
	 * Whether Embree can use an instance transform: every entry within the world's bounds, and the linear part
	 * invertible in single precision with no entry of the inverse above HostMaxInstanceScale, as Embree inverts it
	 * to carry each ray into the instance. A zero scale, a NaN or infinite entry, or a prop far outside the world
	 * would make it abort on the carried ray; the engine's renderer and physics draw and hit nothing of such a prop.
	 */
	bool IsUsableInstanceTransform(const float M[12])
	{
		// Written so that NaN fails every comparison.
		for (int32 Index = 0; Index < 12; ++Index)
		{
			if (!(FMath::Abs(M[Index]) <= HostMaxTraceCoordinate))
			{
				return false;
			}
		}
		// Columns of the linear part: M[0..2], M[3..5], M[6..8]; the adjoint's rows are their cross products.
		const float* A = M;
		const float* B = M + 3;
		const float* C = M + 6;
		const float Adjoint[9] = {B[1] * C[2] - B[2] * C[1], B[2] * C[0] - B[0] * C[2], B[0] * C[1] - B[1] * C[0],
		                          C[1] * A[2] - C[2] * A[1], C[2] * A[0] - C[0] * A[2], C[0] * A[1] - C[1] * A[0],
		                          A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
		const float Reciprocal = 1.0f / (A[0] * Adjoint[0] + A[1] * Adjoint[1] + A[2] * Adjoint[2]);
		for (const float Entry : Adjoint)
		{
			if (!(FMath::Abs(Entry * Reciprocal) <= HostMaxInstanceScale))
			{
				return false;
			}
		}
		return true;
	}

	RTCScene MakeMeshScene(const FHostMeshGeometry& Geometry)
	{
		RTCDevice Device = HostEmbreeDevice();
		RTCScene Scene = rtcNewScene(Device);
		rtcSetSceneFlags(Scene, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
		rtcSetSceneBuildQuality(Scene, RTC_BUILD_QUALITY_HIGH);
		RTCGeometry Mesh = rtcNewGeometry(Device, RTC_GEOMETRY_TYPE_TRIANGLE);
		float* Vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
		    Mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), Geometry.Positions.Num()));
		for (int32 Index = 0; Index < Geometry.Positions.Num(); ++Index)
		{
			Vertices[Index * 3 + 0] = Geometry.Positions[Index].X;
			Vertices[Index * 3 + 1] = Geometry.Positions[Index].Y;
			Vertices[Index * 3 + 2] = Geometry.Positions[Index].Z;
		}
		uint32* Indices = static_cast<uint32*>(rtcSetNewGeometryBuffer(Mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
		                                                               3 * sizeof(uint32), Geometry.NumTriangles()));
		std::memcpy(Indices, Geometry.Indices.GetData(), Geometry.Indices.Num() * sizeof(uint32));
		rtcCommitGeometry(Mesh);
		rtcAttachGeometry(Scene, Mesh);
		rtcReleaseGeometry(Mesh);
		rtcCommitScene(Scene);
		return Scene;
	}

	/** A cheap fingerprint of a body's simple shapes, beside the count of its physics rebuilds. */
	uint64 SimpleShapesRevision(const UBodySetup& BodySetup)
	{
		const FKAggregateGeom& Geom = BodySetup.AggGeom;
		uint64 Hash = uint64(BodySetup.GetPhysicsMeshesCreateCount()) * 1000003u;
		auto Mix = [&Hash](double Value) { Hash = (Hash ^ std::hash<double>()(Value)) * 1099511628211ull; };
		for (const FKBoxElem& Box : Geom.BoxElems)
		{
			Mix(Box.X), Mix(Box.Y), Mix(Box.Z), Mix(Box.Center.X), Mix(Box.Center.Y), Mix(Box.Center.Z);
			Mix(Box.Rotation.Pitch), Mix(Box.Rotation.Yaw), Mix(Box.Rotation.Roll);
		}
		for (const FKSphereElem& Sphere : Geom.SphereElems)
		{
			Mix(Sphere.Radius), Mix(Sphere.Center.X), Mix(Sphere.Center.Y), Mix(Sphere.Center.Z);
		}
		for (const FKSphylElem& Capsule : Geom.SphylElems)
		{
			Mix(Capsule.Radius), Mix(Capsule.Length), Mix(Capsule.Center.X), Mix(Capsule.Center.Y);
			Mix(Capsule.Center.Z), Mix(Capsule.Rotation.Pitch), Mix(Capsule.Rotation.Yaw), Mix(Capsule.Rotation.Roll);
		}
		for (const FKConvexElem& Convex : Geom.ConvexElems)
		{
			for (const FVector& Point : Convex.VertexData)
			{
				Mix(Point.X), Mix(Point.Y), Mix(Point.Z);
			}
			Mix(-1.0);
		}
		return Hash;
	}
} // namespace

RTCDevice HostEmbreeDevice()
{
	static RTCDevice Device = rtcNewDevice(nullptr);
	return Device;
}

FHostWorldScene::FImpl::~FImpl()
{
	ReleaseTopScenes();
	for (TPair<const void*, FMeshScene>& Entry : MeshScenes)
	{
		if (Entry.Value.Scene)
		{
			rtcReleaseScene(Entry.Value.Scene);
		}
	}
	for (TPair<const void*, FMeshScene>& Entry : SimpleScenes)
	{
		if (Entry.Value.Scene)
		{
			rtcReleaseScene(Entry.Value.Scene);
		}
	}
}

FHostWorldScene::FImpl::FMeshScene& FHostWorldScene::FImpl::MeshScene(TMap<const void*, FMeshScene>& Cache,
                                                                      const UObject* Source, uint64 Revision,
                                                                      const FHostMeshGeometry* Geometry,
                                                                      TUniquePtr<FHostMeshGeometry> Owned)
{
	FMeshScene& Entry = Cache.FindOrAdd(Source);
	const FWeakObjectPtr Weak(Source);
	if (Entry.Source == Weak && Entry.Revision == Revision && (Entry.Scene || !Geometry || Geometry->IsEmpty()))
	{
		return Entry;
	}
	if (Entry.Scene)
	{
		rtcReleaseScene(Entry.Scene);
		Entry.Scene = nullptr;
	}
	Entry.Source = Weak;
	Entry.Revision = Revision;
	Entry.OwnedGeometry = MoveTemp(Owned);
	Entry.Geometry = Entry.OwnedGeometry ? Entry.OwnedGeometry.Get() : Geometry;
	if (Entry.Geometry && !Entry.Geometry->IsEmpty())
	{
		Entry.Scene = MakeMeshScene(*Entry.Geometry);
	}
	return Entry;
}

void FHostWorldScene::FImpl::PruneCaches()
{
	for (TMap<const void*, FMeshScene>* Cache : {&MeshScenes, &SimpleScenes})
	{
		TArray<const void*> Gone;
		for (const TPair<const void*, FMeshScene>& Entry : *Cache)
		{
			if (!Entry.Value.Source.IsValid(true))
			{
				Gone.Add(Entry.Key);
			}
		}
		for (const void* Key : Gone)
		{
			if (Cache->FindChecked(Key).Scene)
			{
				rtcReleaseScene(Cache->FindChecked(Key).Scene);
			}
			Cache->Remove(Key);
		}
	}
}

void FHostWorldScene::FImpl::ReleaseTopScenes()
{
	if (RTCScene Scene = RenderScene.exchange(nullptr))
	{
		rtcReleaseScene(Scene);
	}
	for (auto& PerChannel : TraceScenes)
	{
		for (std::atomic<RTCScene>& Slot : PerChannel)
		{
			if (RTCScene Scene = Slot.exchange(nullptr))
			{
				rtcReleaseScene(Scene);
			}
		}
	}
}

RTCScene FHostWorldScene::FImpl::BuildTopScene(const TArray<FHostScenePrimitive>& Primitives,
                                               TFunctionRef<RTCScene(int32)> SceneOf)
{
	RTCDevice Device = HostEmbreeDevice();
	RTCScene Top = rtcNewScene(Device);
	rtcSetSceneFlags(Top, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
	for (int32 Index = 0; Index < Primitives.Num(); ++Index)
	{
		RTCScene Mesh = SceneOf(Index);
		if (!Mesh)
		{
			continue;
		}
		float Transform[12];
		ToEmbreeTransform(Primitives[Index].LocalToWorld, Transform);
		if (!IsUsableInstanceTransform(Transform))
		{
			continue;
		}
		RTCGeometry Instance = rtcNewGeometry(Device, RTC_GEOMETRY_TYPE_INSTANCE);
		rtcSetGeometryInstancedScene(Instance, Mesh);
		rtcSetGeometryTimeStepCount(Instance, 1);
		rtcSetGeometryTransform(Instance, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, Transform);
		rtcCommitGeometry(Instance);
		rtcAttachGeometryByID(Top, Instance, unsigned(Index));
		rtcReleaseGeometry(Instance);
	}
	rtcCommitScene(Top);
	return Top;
}

RTCScene FHostWorldScene::FImpl::BuildTraceScene(const TArray<FHostScenePrimitive>& Primitives,
                                                 ECollisionChannel Channel, bool bComplex)
{
	std::atomic<RTCScene>& Slot = TraceScenes[Channel][bComplex ? 1 : 0];
	std::lock_guard<std::mutex> Lock(BuildMutex);
	if (RTCScene Scene = Slot.load(std::memory_order_acquire))
	{
		return Scene;
	}
	RTCScene Scene = BuildTopScene(Primitives,
	                               [&](int32 Index) -> RTCScene
	                               {
		                               if ((Primitives[Index].BlockingChannels & (1u << Channel)) == 0)
		                               {
			                               return nullptr;
		                               }
		                               return TraceGeometry[Index].Scene[bComplex ? 1 : 0];
	                               });
	Slot.store(Scene, std::memory_order_release);
	return Scene;
}

RTCScene FHostWorldScene::FImpl::GetRenderScene(const TArray<FHostScenePrimitive>& Primitives)
{
	if (RTCScene Scene = RenderScene.load(std::memory_order_acquire))
	{
		return Scene;
	}
	std::lock_guard<std::mutex> Lock(BuildMutex);
	if (RTCScene Scene = RenderScene.load(std::memory_order_acquire))
	{
		return Scene;
	}
	RTCScene Scene = BuildTopScene(Primitives,
	                               [&](int32 Index) -> RTCScene
	                               {
		                               const FHostScenePrimitive& Primitive = Primitives[Index];
		                               if (!Primitive.bShown || !Primitive.Geometry)
		                               {
			                               return nullptr;
		                               }
		                               const FMeshScene* Entry = MeshScenes.Find(Primitive.MeshKey);
		                               return Entry ? Entry->Scene : nullptr;
	                               });
	RenderScene.store(Scene, std::memory_order_release);
	return Scene;
}

void FHostWorldScene::FImpl::IndexOwners()
{
	std::sort(Owners.GetData(), Owners.GetData() + Owners.Num(), std::less<const void*>());
	std::fill(std::begin(OwnerBits), std::end(OwnerBits), 0);
	for (const void* Owner : Owners)
	{
		const uint32 Bit = OwnerBit(Owner);
		OwnerBits[Bit >> 6] |= uint64(1) << (Bit & 63);
	}
}

void FHostWorldScene::SyncLocked() const
{
	// Read before walking the world: a change made meanwhile brings the next query back here.
	const uint64 Revision = CurrentRevision();
	Impl->ReleaseTopScenes();
	Primitives.Reset();
	Impl->TraceGeometry.Reset();
	Impl->Owners.Reset();
	Impl->Generation = GSyncGenerations.fetch_add(1, std::memory_order_relaxed) + 1;
	Impl->PruneCaches();

	ULevel* Level = World.PersistentLevel;
	if (Level)
	{
		for (AActor* Actor : Level->Actors)
		{
			if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
			{
				continue;
			}
			TArray<UStaticMeshComponent*> Components;
			Actor->GetComponents(Components);
			for (UStaticMeshComponent* Component : Components)
			{
				UStaticMesh* Mesh = Component->GetStaticMesh();
				if (!IsValid(Component) || !Component->IsRegistered() || !Mesh)
				{
					continue;
				}
				AddComponent(*Actor, *Component, *Mesh);
			}
		}
	}
	Impl->IndexOwners();
	SyncedRevision.store(Revision, std::memory_order_release);
}

void FHostWorldScene::AddComponent(AActor& Actor, UStaticMeshComponent& Component, UStaticMesh& Mesh) const
{
	const FHostMeshGeometry& Geometry = Mesh.GetHostGeometry();
	const FImpl::FMeshScene& Complex =
	    Impl->MeshScene(Impl->MeshScenes, &Mesh, Mesh.GetHostGeometryRevision(), &Geometry, nullptr);

	FImpl::FTraceGeometry Trace;
	if (UBodySetup* BodySetup = Mesh.GetBodySetup())
	{
		const FImpl::FMeshScene& Simple =
		    Impl->MeshScene(Impl->SimpleScenes, BodySetup, SimpleShapesRevision(*BodySetup), nullptr,
		                    MakeUnique<FHostMeshGeometry>(FHostMeshBuilder::MakeSimpleCollision(BodySetup->AggGeom)));
		const ECollisionTraceFlag Flag = EffectiveTraceFlag(*BodySetup);
		const FImpl::FMeshScene& ForComplex = Flag == CTF_UseSimpleAsComplex ? Simple : Complex;
		const FImpl::FMeshScene& ForSimple = Flag == CTF_UseComplexAsSimple ? Complex : Simple;
		Trace.Scene[0] = ForSimple.Scene;
		Trace.Geometry[0] = ForSimple.Geometry;
		Trace.Scene[1] = ForComplex.Scene;
		Trace.Geometry[1] = ForComplex.Geometry;
	}

	FHostScenePrimitive Primitive;
	Primitive.Component = &Component;
	Primitive.Owner = &Actor;
	Primitive.WeakComponent = &Component;
	Primitive.WeakOwner = &Actor;
	Primitive.MeshKey = &Mesh;
	Primitive.Geometry = &Geometry;
	const FHostSurface Surface = FHostMaterials::GetSurface(Component.GetMaterial(0));
	Primitive.BaseColor = Surface.Color;
	Primitive.BaseColorTexture = Surface.Texture;
	Primitive.bTextureAlpha = Surface.bTextureAlpha;
	Primitive.bUnlit = Surface.bUnlit;
	Primitive.bTranslucent = Surface.bTranslucent;
	Primitive.bShown = Component.ShouldRender();
	Primitive.bHiddenInGame = Component.bHiddenInGame || Actor.IsHidden();
	Primitive.bEditorOnly = Component.IsEditorOnly() || Actor.IsEditorOnly();
	if (CollisionEnabledHasQuery(Component.GetCollisionEnabled()))
	{
		for (int32 Channel = 0; Channel < ECC_MAX; ++Channel)
		{
			if (Component.GetCollisionResponseToChannel(ECollisionChannel(Channel)) == ECR_Block)
			{
				Primitive.BlockingChannels |= 1u << Channel;
			}
		}
	}

	Impl->Owners.Add(&Actor);
	Impl->Owners.Add(&Component);
	const FMatrix ComponentMatrix = Component.GetComponentTransform().ToMatrixWithScale();
	auto Add = [&](const FMatrix& LocalToWorld, int32 Item)
	{
		Primitive.Item = Item;
		Primitive.LocalToWorld = LocalToWorld;
		Primitive.NormalToWorld = LocalToWorld.Inverse().GetTransposed();
		Primitive.ObjectId = uint32(Primitives.Num() + 1);
		Primitives.Add(Primitive);
		Impl->TraceGeometry.Add(Trace);
	};
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component))
	{
		for (int32 Item = 0; Item < Instanced->PerInstanceSMData.Num(); ++Item)
		{
			Add(Instanced->PerInstanceSMData[Item].Transform * ComponentMatrix, Item);
		}
		return;
	}
	Add(ComponentMatrix, -1);
}
