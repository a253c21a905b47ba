// On-demand benchmark of one marker's panorama batch on the sample level: the depth pass, the cryptomatte
// pass (beside Host's own equirectangular render of the same 4096 x 2048 pixels with object ids, the
// reference for one ray per pixel) and the output pass, each timed alone, then the whole batch through the
// Movie Render Queue (passes, queueing, the queue's render of the panorama and the output pass).
// Usage: ostra_render_batch_benchmark [level.json]

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraScopedCollisionEnabler.h"
#include "Editor.h"
#include "Engine/World.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostLoop.h"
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
	// The queue renders the editor's level, from its saved file.
	FHostEditor::Start();
	FString Error;
	if (!FHostSampleLevel::OpenInEditor(LevelPath, true, &Error) || !FEditorFileUtils::SaveCurrentLevel())
	{
		std::fprintf(stderr, "cannot load and save %s: %s\n", TCHAR_TO_UTF8(*LevelPath), TCHAR_TO_UTF8(*Error));
		return 1;
	}
	UWorld* World = GEditor->GetEditorWorldContext().World();
	AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>(FVector(0, 0, 170), FRotator::ZeroRotator);
	Marker->MarkerName = TEXT("Benchmark");
	const FString Folder = FOstraRenderManager::MarkerOutputFolder(Marker->MarkerName);
	IFileManager::Get().MakeDirectory(*Folder, true);

	double Depth = 0.0;
	double Cryptomatte = 0.0;
	{
		FOstraScopedCollisionEnabler Collision(World);
		Depth = Time([&] { FOstraRenderManager::RenderDepthPass(World, Marker, Folder); });
		Cryptomatte = Time([&] { FOstraRenderManager::RenderCryptomattePass(World, Marker, Folder); });
	}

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

	// The whole batch, from an empty folder: the entry runs both passes and queues the job; the queue then renders
	// the panorama at the marker's size and the completion names the files.
	FOstraSafePaths::DeleteTreeUnder(FOstraRenderManager::CapturesRoot(), Folder);
	bool bDone = false;
	bool bRendered = false;
	double Entry = 0.0;
	double Queue = 0.0;
	bool bStarted = false;
	Entry = Time(
	    [&]
	    {
		    bStarted = FOstraRenderManager::RenderMarkersAsync(
		        {Marker}, EOstraExportFormat::Jpg, Error, [&](bool bSuccess) { bDone = true, bRendered = bSuccess; });
	    });
	if (!bStarted)
	{
		std::fprintf(stderr, "the batch did not start: %s\n", TCHAR_TO_UTF8(*Error));
		return 1;
	}
	Queue = Time([&] { FHostLoop::PumpUntil([&] { return bDone; }, 3600.0); });

	std::printf("Panorama passes of one marker on %s (%d x %d):\n", TCHAR_TO_UTF8(*FPaths::GetCleanFilename(LevelPath)),
	            FOstraRenderManager::PassWidth, FOstraRenderManager::PassHeight);
	std::printf("  depth pass (6 captures, resample, JPEG):        %.3f s\n", Depth);
	std::printf("  cryptomatte pass (1 trace per pixel, EXR, JSON): %.3f s\n", Cryptomatte);
	std::printf("  reference: Host equirectangular render, ids:     %.3f s (ratio %.2f)\n", Reference,
	            Cryptomatte / Reference);
	std::printf("  output pass (hash and rename):                   %.3f s\n", Rename);
	std::printf("Whole batch of the marker (4096 x 2048, JPG tiles), %s:\n", bRendered ? "rendered" : "FAILED");
	std::printf("  entry (both passes, graph, sequence, job):       %.3f s\n", Entry);
	std::printf("  queue render and output pass:                    %.3f s (ratio %.2f to the reference render)\n",
	            Queue, Queue / Reference);
	std::printf("  total:                                           %.3f s\n", Entry + Queue);
	FHostEditor::Shutdown();
	IFileManager::Get().DeleteDirectory(*Project, false, true);
	return bRendered ? 0 : 1;
}
