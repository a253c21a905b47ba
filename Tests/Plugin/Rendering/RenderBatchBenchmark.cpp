// On-demand benchmark of one marker's panorama passes on the sample level: the depth pass, the
// cryptomatte pass (beside Host's own equirectangular render of the same 4096 x 2048 pixels with object
// ids, the reference for one ray per pixel) and the output pass, with the time of each.
// Usage: ostra_render_batch_benchmark [level.json]

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Core/OstraScopedCollisionEnabler.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Host/HostObjects.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Host/HostRenderer.h"
#include "Host/HostSampleLevel.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

#include <chrono>
#include <cstdio>

namespace
{
	double Seconds(std::chrono::steady_clock::time_point Start)
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	template <typename FnType> double Time(FnType&& Fn)
	{
		const auto Start = std::chrono::steady_clock::now();
		Fn();
		return Seconds(Start);
	}
} // namespace

int main(int Argc, char** Argv)
{
	const FString LevelPath = Argc > 1 ? FString(UTF8_TO_TCHAR(Argv[1])) : FHostSampleLevel::GetDefaultPath();
	const FString Project =
	    FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Benchmarks")), TEXT("RenderBatch"));
	FHostProject::SetProjectDir(Project);
	if (!FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)))
	{
		std::fprintf(stderr, "cannot mount the plug-in folder\n");
		return 1;
	}
	UWorld* World = NewObject<UWorld>(CreatePackage(nullptr));
	World->AddToRoot();
	FString Error;
	if (!FHostSampleLevel::Load(World, LevelPath, &Error))
	{
		std::fprintf(stderr, "cannot load %s: %s\n", TCHAR_TO_UTF8(*LevelPath), TCHAR_TO_UTF8(*Error));
		return 1;
	}
	AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>(FVector(0, 0, 170), FRotator::ZeroRotator);
	Marker->MarkerName = TEXT("Benchmark");
	const FString Folder = FOstraRenderManager::MarkerOutputFolder(Marker->MarkerName);
	IFileManager::Get().MakeDirectory(*Folder, true);

	FOstraScopedCollisionEnabler Collision(World);
	const double Depth = Time([&] { FOstraRenderManager::RenderDepthPass(World, Marker, Folder); });
	const double Cryptomatte = Time([&] { FOstraRenderManager::RenderCryptomattePass(World, Marker, Folder); });

	FHostRenderView View;
	View.Location = FVector(0, 0, 170);
	View.Projection = EHostProjection::Equirectangular;
	View.Width = FOstraRenderManager::PassWidth;
	View.Height = FOstraRenderManager::PassHeight;
	FHostRenderResult Result;
	const double Reference = Time([&] { FHostRenderer::Render(*World, View, Result); });

	// The output pass needs a beauty render: a copy of the cryptomatte EXR stands in for it.
	IFileManager::Get().Copy(*FPaths::Combine(Folder, TEXT("Benchmark.0000.exr")),
	                         *FPaths::Combine(Folder, TEXT("cryptomatte_tmp.exr")));
	const double Rename =
	    Time([&] { FOstraRenderManager::RenameRenderOutputs(Folder, Marker->MarkerName, EOstraExportFormat::Exr); });

	std::printf("Panorama passes of one marker on %s (%d x %d):\n", TCHAR_TO_UTF8(*FPaths::GetCleanFilename(LevelPath)),
	            FOstraRenderManager::PassWidth, FOstraRenderManager::PassHeight);
	std::printf("  depth pass (6 captures, resample, JPEG):        %.3f s\n", Depth);
	std::printf("  cryptomatte pass (1 trace per pixel, EXR, JSON): %.3f s\n", Cryptomatte);
	std::printf("  reference: Host equirectangular render, ids:     %.3f s (ratio %.2f)\n", Reference,
	            Cryptomatte / Reference);
	std::printf("  output pass (hash and rename):                   %.3f s\n", Rename);
	IFileManager::Get().DeleteDirectory(*Project, false, true);
	return 0;
}
