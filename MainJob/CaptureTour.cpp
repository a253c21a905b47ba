/*
 * Spawns a capture marker, a grid marker and a spline marker into the editor world, labels each
 * with its own name field and files it under an Ostra outliner folder, then pumps the editor loop
 * and saves the level viewport from a fixed pose. The grid and the spline are rebuilt only after
 * their fields are set, so they build from the final values. The screenshot waits for the pumped
 * frames, so the markers' visualizers are drawn in it.
 */
#include "CaptureTour.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Editor.h"
#include "Engine/World.h"
#include "Host/HostEditor.h"
#include "Host/HostLevelViewport.h"
#include "Host/HostLoop.h"
#include "LevelEditorViewport.h"
#include "MainJobDriver.h"
#include "Misc/Paths.h"

#include <cstdio>

bool RunCaptureTour(const FString& ScreenshotDir)
{
	// A missing GEditor or a world-less context ends the step here, before any actor is spawned.
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
	if (!World || !Viewport)
	{
		return FMainJobDriver::Fail(TEXT("no editor world for the capture markers"));
	}

	AOstraCaptureMarker* Camera =
	    World->SpawnActor<AOstraCaptureMarker>(FVector(-300, -500, 170), FRotator::ZeroRotator);
	Camera->MarkerName = TEXT("Camera_1");
	Camera->SetActorLabel(Camera->MarkerName);
	Camera->SetFolderPath(FName(TEXT("Ostra/Cameras")));

	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(FVector(0, -100, 170), FRotator::ZeroRotator);
	Grid->GridName = TEXT("Grid_1");
	Grid->SetActorLabel(Grid->GridName);
	Grid->SetFolderPath(FName(TEXT("Ostra/Grids")));
	// Every size and the spacing are set before RebuildGrid, so the rebuild uses 3 x 2 x 1 points
	// at 300 cm.
	Grid->GridX = 3, Grid->GridY = 2, Grid->GridZ = 1;
	Grid->GridSpacingCm = 300.0f;
	Grid->RebuildGrid();

	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(FVector(-200, 700, 170), FRotator(0, 90, 0));
	Spline->SplineName = TEXT("Spline_1");
	Spline->SetActorLabel(Spline->SplineName);
	Spline->SetFolderPath(FName(TEXT("Ostra/Splines")));
	Spline->CameraCount = 4;
	Spline->RebuildSpline();

	// A few editor frames: the visualizers tick and make their proxies.
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FHostLoop::Pump();
	}
	// A fixed pose and an 80 degree field of view, so every run frames the same part of the level.
	Viewport->SetViewLocation(FVector(-1500, -1300, 900));
	Viewport->SetViewRotation(FRotator(-28, 40, 0));
	Viewport->ViewFOV = 80.0f;
	const FString Screenshot = FPaths::Combine(ScreenshotDir, TEXT("level_markers.png"));
	if (!FHostLevelViewport::SaveScreenshot(Screenshot, 1280, 720))
	{
		return FMainJobDriver::Fail(TEXT("the level viewport screenshot was not written"));
	}
	// The exposure comes from the view state's last eye adaptation, printed beside the path of the
	// saved picture.
	std::printf("Screenshot  %s (viewport exposure %.2f)\n", TCHAR_TO_UTF8(*Screenshot),
	            Viewport->GetViewState()->GetLastEyeAdaptationExposure());
	return true;
}
