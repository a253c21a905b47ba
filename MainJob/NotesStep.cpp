/*
 * Follows the review back into the editor on the demo lobby: makes the harbour project and the
 * lobby asset active, fetches the lobby's notes, counts and prints the marker actors in the level,
 * and saves a level viewport shot. It then fetches the review note's panorama, writes its image to
 * the viewer's preview folder and downloads its tiles there. With Xvfb started, it launches the
 * viewer for the note and then the sketch over the same tiles, grabbing the virtual screen after
 * each. The display's destructor stops the server on every return that follows its start.
 */
#include "NotesStep.h"

#include "MainJobDriver.h"
#include "ReviewStep.h"
#include "ViewerShot.h"
#include "VirtualScreen.h"

#include "Core/OstraEditorSubsystem.h"
#include "Editor.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostLevelViewport.h"
#include "Host/HostLoop.h"
#include "LevelEditorViewport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "Notes/OstraViewerLauncher.h"
#include "Notes/OstraViewerSidecar.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
	// Used both to start Xvfb and to size each grab, so a grab covers the whole virtual screen.
	const char* ScreenSize = "1280x800";

	using Driver = FMainJobDriver;

	/** A virtual screen of its own, for the viewers the plug-in starts; they end when it stops. */
	struct FVirtualDisplay
	{
		VirtualScreen::FScreen Screen;

		// An empty display name counts as a failed start; DISPLAY and software GL are set for the
		// whole process, so processes started afterwards inherit them.
		bool StartServer()
		{
			Screen = VirtualScreen::Start("Xvfb", ScreenSize);
			if (Screen.Display.empty())
			{
				return false;
			}
			setenv("DISPLAY", Screen.Display.c_str(), 1);
			setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
			return true;
		}

		bool Grab(const FString& Png) const
		{
			return ViewerShot::GrabScreen(Screen.Display, ScreenSize, TCHAR_TO_UTF8(*Png));
		}

		// Stops only a server that started, with a pid above zero; LIBGL_ALWAYS_SOFTWARE stays set
		// after the stop.
		~FVirtualDisplay()
		{
			if (Screen.Pid > 0)
			{
				VirtualScreen::Stop(Screen);
				unsetenv("DISPLAY");
			}
		}
	};

	const FOstraNote* FindNote(const UOstraEditorSubsystem& Subsystem, const FString& Id)
	{
		// Searches the subsystem's own note list, not the local copy from the fetch; null when no
		// note has that id.
		return Subsystem.Notes.FindByPredicate([Id](const FOstraNote& Note) { return Note.Id == Id; });
	}

	// TActorIterator also yields subclasses, so the count covers derived marker classes too.
	template <typename ActorType> int32 Count(UWorld* World)
	{
		int32 Number = 0;
		for (TActorIterator<ActorType> It(World); It; ++It)
		{
			++Number;
		}
		return Number;
	}
} // namespace

bool RunNotesStep(UOstraEditorSubsystem& Subsystem, const FMainJobReview& Review, const FString& ScreenshotDir)
{
	// Only the id and name are filled in; the asset fetch below goes by the id.
	FOstraProject Harbour;
	Harbour.Id = TEXT("prj-harbour");
	Harbour.Name = TEXT("Harbour Pavilion");
	Subsystem.SetActiveProject(Harbour);
	TArray<FOstraAsset> Assets;
	FHostLoop::Await<TArray<FOstraAsset>>([&](auto Done) { Subsystem.FetchAssetsAsync(Harbour.Id, MoveTemp(Done)); },
	                                      Assets);
	// The lobby is found by its fixed id, not by its display name.
	const FOstraAsset* Lobby =
	    Assets.FindByPredicate([](const FOstraAsset& Asset) { return Asset.Id == TEXT("ast-lobby"); });
	if (!Lobby)
	{
		return Driver::Fail(TEXT("the demo lobby asset is not listed"));
	}
	Subsystem.SetActiveAsset(*Lobby);
	TArray<FOstraNote> Notes;
	// A false from Await ends the step before any marker is counted.
	if (!FHostLoop::Await<TArray<FOstraNote>>([&](auto Done) { Subsystem.FetchNotesAsync(Lobby->Id, MoveTemp(Done)); },
	                                          Notes))
	{
		return Driver::Fail(TEXT("the lobby's notes could not be fetched"));
	}

	// The fetch placed the markers: where the notes were made, and where their views meet the level.
	UWorld* World = GEditor->GetEditorWorldContext().World();
	std::printf("Notes       %d of %s: %d render locations, %d note markers, %d hit markers and badges\n", Notes.Num(),
	            TCHAR_TO_UTF8(*Lobby->Name), Count<AOstraRenderLocationMarker>(World), Count<AOstraNoteMarker>(World),
	            Count<AOstraNoteHitMarker>(World));
	// Prints each hit marker's label and world location, one per line.
	for (TActorIterator<AOstraNoteHitMarker> It(World); It; ++It)
	{
		const FVector At = It->GetActorLocation();
		std::printf("  %s at (%.1f, %.1f, %.1f)\n", TCHAR_TO_UTF8(*It->GetActorLabel()), At.X, At.Y, At.Z);
	}
	FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
	Viewport->SetViewLocation(FVector(900, 650, 420));
	Viewport->SetViewRotation(FRotator(-22, -150, 0));
	Viewport->ViewFOV = 75.0f;
	// Three pumped frames, so the moved view and the new markers are drawn before the save.
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FHostLoop::Pump();
	}
	const FString LevelShot = FPaths::Combine(ScreenshotDir, TEXT("level_notes.png"));
	if (!FHostLevelViewport::SaveScreenshot(LevelShot, 1280, 720))
	{
		return Driver::Fail(TEXT("the level viewport screenshot of the notes was not written"));
	}
	std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*LevelShot));

	// The notes' panorama as the Notes tab previews it: the node's image and the version's tiles in the preview
	// folder.
	const FOstraNote* Light = FindNote(Subsystem, Review.NoteId);
	const FOstraNote* Sketch = FindNote(Subsystem, Review.SketchId);
	FOstraNotePanorama Panorama;
	// Both the note and the sketch must be in the subsystem's list; the panorama is fetched for
	// the light note only, and both previews use its image and tiles.
	if (!Light || !Sketch ||
	    !FHostLoop::Await<FOstraNotePanorama>(
	        [&](auto Done) { Subsystem.FetchNotePanoramaAsync(*Light, MoveTemp(Done)); }, Panorama))
	{
		return Driver::Fail(TEXT("the reviewer's note's panorama could not be fetched"));
	}
	const FString PreviewDir = FOstraViewerLauncher::GetPreviewDir();
	const FString Preview = FPaths::Combine(PreviewDir, TEXT("preview_panorama.jpg"));
	// Tiles go to pano_tiles/<hash>, or to pano_tiles/no_hash when the panorama carries no hash.
	const FString Tiles = FPaths::Combine(PreviewDir, TEXT("pano_tiles"),
	                                      Panorama.TileHash.IsEmpty() ? TEXT("no_hash") : *Panorama.TileHash);
	bool bDownloaded = false, bTiles = false;
	// Tiles are requested only after the preview image is written; a failed write leaves bTiles
	// false and ends the step.
	if (FFileHelper::SaveArrayToFile(Panorama.ImageBytes, *Preview))
	{
		Subsystem.DownloadPanoramaTilesAsync(Panorama, Tiles,
		                                     [&](bool bOk)
		                                     {
			                                     bDownloaded = true;
			                                     bTiles = bOk;
		                                     });
		// Waits up to 60 seconds for the callback; a timeout leaves bTiles false.
		FHostLoop::PumpUntil([&] { return bDownloaded; }, 60.0);
	}
	if (!bTiles)
	{
		return Driver::Fail(TEXT("the panorama's tiles could not be downloaded"));
	}

	FVirtualDisplay Display;
	if (!Display.StartServer())
	{
		return Driver::Fail(TEXT("Xvfb did not start"));
	}
	// The same tile folder, format and hash go to both launches.
	const TArray<FString> TileArguments = {TEXT("--tiles=") + Tiles, TEXT("--tile-format=") + Panorama.TileFormat,
	                                       TEXT("--tile-hash=") + Panorama.TileHash};
	const TPair<const FOstraNote*, const TCHAR*> Previews[] = {{Light, TEXT("viewer_note.png")},
	                                                           {Sketch, TEXT("viewer_sketch.png")}};
	for (const TPair<const FOstraNote*, const TCHAR*>& Shown : Previews)
	{
		FString Error;
		// The sidecar is built from the note being shown, so the two launches differ only in it.
		if (!FOstraViewerLauncher::Launch(TEXT("panorama"), Preview,
		                                  FOstraViewerSidecar::BuildPanoramaSidecar(*Shown.Key), TileArguments, Error))
		{
			return Driver::Fail(Error);
		}
		// Each viewer opens over the last one; give it time to decode its tiles on a busy machine.
		std::this_thread::sleep_for(std::chrono::seconds(6));
		// Saved as viewer_note.png for the note, then viewer_sketch.png for the sketch.
		const FString Shot = FPaths::Combine(ScreenshotDir, Shown.Value);
		// Grabs the whole virtual screen, so the viewer on top is what the picture shows.
		if (!Display.Grab(Shot))
		{
			return Driver::Fail(TEXT("the viewer screenshot could not be taken"));
		}
		std::printf("Screenshot  %s (note \"%s\")\n", TCHAR_TO_UTF8(*Shot), TCHAR_TO_UTF8(*Shown.Key->Name));
	}
	// Display's destructor runs on this return as on each failure return after it, stopping Xvfb
	// and unsetting DISPLAY.
	return true;
}
