// The cryptomatte pass: one trace per pixel of the panorama from the marker, each hit object's name hashed
// to its node id, written as the cryptomatte EXR and its manifest.

#include "Capture/Rendering/OstraRenderManager.h"

#include "Async/ParallelFor.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "CollisionQueryParams.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Core/OstraLib.h"
#include "Core/OstraLog.h"
#include "Core/OstraSceneGraph.h"
#include "Engine/HitResult.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "HAL/CriticalSection.h"
#include "HAL/UnrealMemory.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"

namespace
{
	constexpr double TraceLength = 500000.0;
} // namespace

FString FOstraRenderManager::GetHitObjectName(const FHitResult& Hit)
{
	const AActor* Actor = Hit.HitObjectHandle.GetActor();
	if (!Actor)
	{
		return FString();
	}
	// Names are read on the trace workers, so the label is never created here (that writes to the actor):
	// an actor without one goes by its object name.
	const FString& Label = Actor->GetActorLabel(false);
	const FString ActorName = Label.IsEmpty() ? Actor->GetName() : Label;
	const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(Hit.GetComponent());
	if (Instanced && Hit.Item != INDEX_NONE)
	{
		const UStaticMesh* Mesh = Instanced->GetStaticMesh();
		return FString::Printf(TEXT("%s.%s[%d]"), *ActorName, Mesh ? *Mesh->GetName() : *Instanced->GetName(),
		                       Hit.Item);
	}
	return ActorName;
}

bool FOstraRenderManager::TraceCryptomattePixels(UWorld* World, const FVector& Origin, const AActor* IgnoredActor,
                                                 int32 Width, TArray<float>& OutIds, TArray<float>& OutCoverage,
                                                 TMap<FString, FString>& OutManifest)
{
	// A library without the node hash would fail every pixel the same way: one check up front skips the pass
	// instead of filling the image with id 0 and the log with one warning per pixel.
	uint32 ProbeId = 0;
	FString ProbeError;
	if (!FOstraSceneGraph::NodeHash(TEXT("CryptoObject"), ProbeId, ProbeError))
	{
		UE_LOG(LogOstraRender, Warning, TEXT("Ostra cryptomatte: skipping the cryptomatte pass: %s"), *ProbeError);
		return false;
	}

	const int32 Height = Width / 2;
	const int32 Count = Width * Height;
	OutIds.SetNumZeroed(Count);
	OutCoverage.SetNumZeroed(Count);
	OutManifest.Reset();
	FCollisionQueryParams Params(FName(TEXT("OstraCryptomatte")), true, IgnoredActor);
	const FCollisionResponseParams Response;
	FCriticalSection ManifestLock;

	// One row per task: neighbouring pixels mostly see the same object, so a row remembers the last object it
	// named and hashed, and merges the ids it found into the shared manifest once, at its end.
	ParallelFor(Height,
	            [&](int32 Row)
	            {
		            const AActor* LastActor = nullptr;
		            const UPrimitiveComponent* LastComponent = nullptr;
		            int32 LastItem = INDEX_NONE;
		            FString LastName;
		            uint32 LastId = 0;
		            TMap<uint32, FString> RowManifest;
		            for (int32 Column = 0; Column < Width; ++Column)
		            {
			            const FVector Direction(PanoramaDirection(Column, Row, Height));
			            FHitResult Hit;
			            if (!World->LineTraceSingleByChannel(Hit, Origin, Origin + Direction * TraceLength,
			                                                 ECC_Visibility, Params, Response))
			            {
				            continue;
			            }
			            if (FVector::DotProduct(Hit.ImpactNormal, Direction) > 0.0)
			            {
				            continue; // a surface seen from behind
			            }
			            const AActor* Actor = Hit.HitObjectHandle.GetActor();
			            const UPrimitiveComponent* Component = Hit.GetComponent();
			            if (!Actor || Actor != LastActor || Component != LastComponent || Hit.Item != LastItem)
			            {
				            LastActor = Actor;
				            LastComponent = Component;
				            LastItem = Hit.Item;
				            LastName = GetHitObjectName(Hit);
				            LastId = 0;
				            FString Error;
				            if (!LastName.IsEmpty() && !FOstraSceneGraph::NodeHash(LastName, LastId, Error))
				            {
					            UE_LOG(LogOstraRender, Warning, TEXT("Ostra: could not hash '%s': %s"), *LastName,
					                   *Error);
					            LastId = 0;
				            }
				            if (!LastName.IsEmpty())
				            {
					            RowManifest.FindOrAdd(LastId) = LastName;
				            }
			            }
			            if (LastName.IsEmpty())
			            {
				            continue;
			            }
			            const int32 Index = Row * Width + Column;
			            float IdBits;
			            FMemory::Memcpy(&IdBits, &LastId, sizeof(IdBits));
			            OutIds[Index] = IdBits;
			            OutCoverage[Index] = 1.0f;
		            }
		            FScopeLock Lock(&ManifestLock);
		            for (const TPair<uint32, FString>& Entry : RowManifest)
		            {
			            OutManifest.FindOrAdd(FString::Printf(TEXT("%08x"), Entry.Key)) = Entry.Value;
		            }
	            });
	return true;
}

void FOstraRenderManager::RenderCryptomattePass(UWorld* World, AOstraCaptureMarker* Marker, const FString& OutputFolder)
{
	if (!World || !Marker)
	{
		return;
	}
	const USceneComponent* Root = Marker->GetRootComponent();
	const FVector Origin = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
	if (!FOstraLib::IsAvailable())
	{
		UE_LOG(LogOstraRender, Warning, TEXT("Ostra: ostra-lib is not available, skipping the cryptomatte pass"));
		return;
	}
	TArray<float> Ids;
	TArray<float> Coverage;
	TMap<FString, FString> Manifest;
	if (!TraceCryptomattePixels(World, Origin, Marker, PassWidth, Ids, Coverage, Manifest))
	{
		return;
	}
	// The rows merge their ids in whichever order they finish: ordered by hash, the same level always gives
	// the same manifest and the same EXR header.
	Manifest.KeySort(TLess<FString>());
	const FString ExrPath = FPaths::Combine(OutputFolder, TEXT("cryptomatte_tmp.exr"));
	WriteCryptomatteExr(ExrPath, PassWidth, PassHeight, Ids, Coverage, Manifest);
	FFileHelper::SaveStringToFile(BuildCryptomatteManifestJson(Manifest),
	                              *FPaths::Combine(OutputFolder, TEXT("manifest.json")),
	                              FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	UE_LOG(LogOstraRender, Log, TEXT("Ostra cryptomatte: '%s' (%dx%d, %d objects)"), *ExrPath, PassWidth, PassHeight,
	       Manifest.Num());
}
