// On-demand benchmark of the ray-traced world on the sample level:
//  1. 8,388,608 line traces (one per pixel of a 4096 x 2048 panorama, 5 km each, triangle collision,
//     one ignored actor) from all cores through UWorld::LineTraceSingleByChannel, beside a plain
//     loop of Embree's own rtcIntersect1 over the same rays and the same Embree scene;
//  2. a 4096 x 2048 equirectangular render of the level, with its time per megapixel.
// Usage: ostra_world_benchmark [level.json]

#include "Async/ParallelFor.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Host/HostObjects.h"
#include "Host/HostRenderer.h"
#include "Host/HostSampleLevel.h"
#include "UObject/Package.h"

#include <embree3/rtcore.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
	constexpr int32 Width = 4096;
	constexpr int32 Height = 2048;
	// In centimetres, 500000 is 5 km per ray.
	constexpr double RayLength = 500000.0;

	double Seconds(std::chrono::steady_clock::time_point Start)
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	// Maps a pixel centre to a unit direction. Longitude runs from -pi to pi across the columns,
	// and latitude from +pi/2 at the top row to -pi/2 at the bottom. Column 2048 gives a longitude
	// of about +0.0008 rad, just left of +X. Row 1024 gives a latitude of about -0.0008 rad, just
	// below the horizon. The squared components always sum to 1.
	FVector Direction(int32 X, int32 Y)
	{
		const double Longitude = ((X + 0.5) / Width - 0.5) * 2.0 * UE_PI;
		const double Latitude = (0.5 - (Y + 0.5) / Height) * UE_PI;
		return FVector(FMath::Cos(Latitude) * FMath::Cos(Longitude), FMath::Cos(Latitude) * FMath::Sin(Longitude),
		               FMath::Sin(Latitude));
	}
} // namespace

int main(int Argc, char** Argv)
{
	const FString LevelPath = Argc > 1 ? FString(UTF8_TO_TCHAR(Argv[1])) : FHostSampleLevel::GetDefaultPath();
	UWorld* World = NewObject<UWorld>(CreatePackage(nullptr));
	// Rooting the world keeps it from being collected while the benchmark runs.
	World->AddToRoot();
	FString Error;
	if (!FHostSampleLevel::Load(World, LevelPath, &Error))
	{
		std::fprintf(stderr, "cannot load %s: %s\n", TCHAR_TO_UTF8(*LevelPath), TCHAR_TO_UTF8(*Error));
		return 1;
	}
	// The cryptomatte pass ignores its marker: one ignored actor that the rays never meet.
	AActor* Ignored = World->SpawnActor<AActor>();
	const FVector Origin(0, 0, 170);
	// The true flag asks for complex collision, which gives triangle traces. The spawned actor is
	// passed as the one actor to ignore.
	FCollisionQueryParams Params(FName(TEXT("OstraBenchmark")), true, Ignored);
	const int64 Rays = int64(Width) * Height;
	std::printf("Sample level: %d actors, %d scene primitives, %u hardware threads\n",
	            World->PersistentLevel->Actors.Num(), World->GetHostScene().GetPrimitives().Num(),
	            std::thread::hardware_concurrency());

	// Warm up: the scene is brought in step and its trace scene built before timing.
	FHitResult Warm;
	// The untimed warm-up trace runs first. The Embree handle is fetched after it, so the direct
	// loop uses the scene the world traces go through.
	World->LineTraceSingleByChannel(Warm, Origin, Origin + FVector(0, 0, -RayLength), ECC_Visibility, Params);
	RTCScene Scene = static_cast<RTCScene>(World->GetHostScene().GetTraceSceneHandle(ECC_Visibility, true));

	// Each row counts its hits locally and adds them to the shared atomic once. That means 2048
	// atomic adds per pass instead of one per ray.
	std::atomic<int64> HostHits{0}, EmbreeHits{0};
	// Each timing keeps the best of three rounds. The 1e30 start guarantees the first round sets
	// it.
	double HostBest = 1e30, EmbreeBest = 1e30;
	for (int32 Round = 0; Round < 3; ++Round)
	{
		HostHits = 0;
		auto Start = std::chrono::steady_clock::now();
		ParallelFor(Height,
		            [&](int32 Row)
		            {
			            int64 Hits = 0;
			            for (int32 Column = 0; Column < Width; ++Column)
			            {
				            FHitResult Hit;
				            // The trace returns true on a blocking hit, so adding the bool counts
				            // hits. Because Direction is unit length, every ray ends 5 km from
				            // Origin.
				            Hits += World->LineTraceSingleByChannel(
				                Hit, Origin, Origin + Direction(Column, Row) * RayLength, ECC_Visibility, Params);
			            }
			            HostHits += Hits;
		            });
		HostBest = FMath::Min(HostBest, Seconds(Start));

		EmbreeHits = 0;
		Start = std::chrono::steady_clock::now();
		ParallelFor(Height,
		            [&](int32 Row)
		            {
			            int64 Hits = 0;
			            // Each row initialises its own intersect context, so no context is shared
			            // between the threads ParallelFor uses.
			            RTCIntersectContext Context;
			            rtcInitIntersectContext(&Context);
			            for (int32 Column = 0; Column < Width; ++Column)
			            {
				            const FVector Dir = Direction(Column, Row);
				            // The ray starts zeroed and covers tnear 0 to tfar RayLength, the same
				            // segment as the world trace, with all mask bits set. The geometry and
				            // instance ids are set to invalid first, so a changed geomID
				            // afterwards means a hit.
				            RTCRayHit RayHit = {};
				            RayHit.ray.org_x = float(Origin.X), RayHit.ray.org_y = float(Origin.Y),
				            RayHit.ray.org_z = float(Origin.Z);
				            RayHit.ray.dir_x = float(Dir.X), RayHit.ray.dir_y = float(Dir.Y),
				            RayHit.ray.dir_z = float(Dir.Z);
				            RayHit.ray.tnear = 0.0f;
				            RayHit.ray.tfar = float(RayLength);
				            RayHit.ray.mask = ~0u;
				            RayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
				            RayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
				            rtcIntersect1(Scene, &Context, &RayHit);
				            Hits += RayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
			            }
			            EmbreeHits += Hits;
		            });
		EmbreeBest = FMath::Min(EmbreeBest, Seconds(Start));
	}
	std::printf("Line traces: %lld rays, %lld hits; LineTraceSingleByChannel %.3f s (%.1f Mrays/s)\n", (long long)Rays,
	            (long long)HostHits.load(), HostBest, Rays / HostBest / 1e6);
	std::printf("Embree rtcIntersect1 (same rays, same scene): %lld hits, %.3f s (%.1f Mrays/s)\n",
	            (long long)EmbreeHits.load(), EmbreeBest, Rays / EmbreeBest / 1e6);
	// A ratio above 1 means the world's trace call is slower than calling Embree directly. The 1.5
	// goal is only printed; nothing checks it.
	std::printf("Ratio LineTraceSingleByChannel / Embree: %.2f (goal <= 1.5)\n", HostBest / EmbreeBest);

	FHostRenderView View;
	View.Location = Origin;
	View.Projection = EHostProjection::Equirectangular;
	View.Width = Width;
	View.Height = Height;
	FHostRenderResult Result;
	// The first render is untimed. The best of the two following renders is reported.
	FHostRenderer::Render(*World, View, Result);
	double RenderBest = 1e30;
	for (int32 Round = 0; Round < 2; ++Round)
	{
		const auto Start = std::chrono::steady_clock::now();
		FHostRenderer::Render(*World, View, Result);
		RenderBest = FMath::Min(RenderBest, Seconds(Start));
	}
	// The pixel count equals the ray count, 8,388,608, which is about 8.39 megapixels.
	const double Megapixels = Rays / 1e6;
	std::printf("Equirectangular render %d x %d (lit, base colour, depth, ids): %.3f s, %.1f ms per megapixel\n", Width,
	            Height, RenderBest, RenderBest * 1000.0 / Megapixels);
	// Exits with 0 when both methods hit the same number of rays in the last round and 2
	// otherwise. Timings never change the exit code.
	return HostHits.load() == EmbreeHits.load() ? 0 : 2;
}
