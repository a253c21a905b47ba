// The seeded lobby notes from the local review service in the sample level, and one of them opened in
// the real viewer under a virtual display: markers where the notes were made, hit markers on the props
// they look at, the level viewport's picture of them, and the viewer's screen on the note's tiles.

#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Host/HostLevelViewport.h"
#include "Host/HostPlugins.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostTestPrinters.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelEditorViewport.h"
#include "Misc/FileHelper.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "Notes/OstraViewerLauncher.h"
#include "Notes/OstraViewerSidecar.h"
#include "NotesTestSupport.h"
#include "Process/ReviewServiceProcess.h"
#include "XvfbDisplay.h"

#include <chrono>
#include <set>
#include <thread>

using namespace OstraSubsystemTest;

namespace
{
	// Returns the first actor of ActorType in World whose editor label equals Label exactly, or
	// nullptr when none has it; with duplicate labels, which one wins follows the iterator's
	// order.
	template <typename ActorType> ActorType* Labelled(UWorld* World, const FString& Label)
	{
		for (TActorIterator<ActorType> It(World); It; ++It)
		{
			if (It->GetActorLabel() == Label)
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** How many colours a saved screen shows: one for an empty display, hundreds for a drawn panorama. */
	size_t DistinctColours(const FString& Png)
	{
		// Returns 0 when the file cannot be loaded, so a missing or broken grab never passes the
		// colour check in GrabScreen.
		FImage Image;
		if (!FImageUtils::LoadImage(*Png, Image))
		{
			return 0;
		}
		std::set<uint32> Colours;
		const int64 Pixels = int64(Image.SizeX) * Image.SizeY;
		// Bytes per pixel come from the raw size over the pixel count, e.g. 1280x1024 pixels in
		// 5,242,880 bytes gives a stride of 4; Max keeps an empty image from dividing by zero.
		const int32 Stride = int32(Image.RawData.Num() / FMath::Max<int64>(Pixels, 1));
		// Each pixel's first three bytes form its colour key, so a fourth alpha byte never splits
		// one colour into two.
		for (int64 Index = 0; Index + Stride <= Image.RawData.Num(); Index += Stride)
		{
			Colours.insert(uint32(Image.RawData[Index]) | uint32(Image.RawData[Index + 1]) << 8 |
			               uint32(Image.RawData[Index + 2]) << 16);
		}
		return Colours.size();
	}

	// Each test gets its own review service process, reached through the mapped base URL, and the
	// staged plug-in mounted for the viewer program.
	class NotesInLevelEndToEndTest : public SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			// The real transport is switched on before the service starts, so requests go to the
			// loopback port and not to scripted replies.
			FHostHttp::UseRealTransport();
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")))));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
			// The staged plug-in: its viewer program and its annotation icon.
			ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
			// Screenshots live under the binary directory and are kept after the run; the
			// directory is created before any grab writes into it.
			Screenshots = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("TestScreenshots"), TEXT("NotesInLevel"));
			IFileManager::Get().MakeDirectory(*Screenshots, true);
		}

		void TearDown() override
		{
			// The editor is shut down before the service process is stopped and the plug-in
			// unmounted.
			FHostEditor::Shutdown();
			Service.Stop();
			FHostPlugins::UnmountAll();
			SubsystemTest::TearDown();
		}

		/** Waits until the virtual screen shows a viewer's picture other than the last one grabbed, and keeps it as
		 * Name. */
		bool GrabScreen(const FString& Name)
		{
			const FString Png = FPaths::Combine(Screenshots, Name);
			// At most 30 attempts a second apart, so a viewer that never draws fails the grab
			// after about 30 seconds.
			for (int32 Attempt = 0; Attempt < 30; ++Attempt)
			{
				std::this_thread::sleep_for(std::chrono::seconds(1));
				// Captures one frame of the whole 1280x1024 virtual display named by DISPLAY into
				// Png, without the pointer.
				const ostra::viewer::test::ProcessResult Grab = ostra::viewer::test::RunProcess(
				    {OSTRA_FFMPEG_PROGRAM, "-loglevel", "error", "-y", "-f", "x11grab", "-draw_mouse", "0",
				     "-video_size", "1280x1024", "-i", getenv("DISPLAY"), "-frames:v", "1", TCHAR_TO_UTF8(*Png)});
				TArray<uint8> Screen;
				// A grab counts only if capture succeeded, it shows more than 200 colours (an
				// empty display shows one), and its bytes differ from the previous grab, so a
				// second viewer must have changed the picture.
				if (Grab.exitCode == 0 && DistinctColours(Png) > 200 && FFileHelper::LoadFileToArray(Screen, *Png) &&
				    Screen != LastScreen)
				{
					LastScreen = MoveTemp(Screen);
					return true;
				}
			}
			return false;
		}

		// Kept between calls to GrabScreen, so each grab is compared with the one before it in the
		// same test.
		TArray<uint8> LastScreen;

		OstraReview::FServiceProcess Service;
		FString Screenshots;
	};

	TEST_F(NotesInLevelEndToEndTest, SeededLobbyNotesBecomeMarkersInTheSampleLevelAndOpenInTheViewer)
	{
		// Creates a session over a raw loopback exchange; Content-Length 2 matches the body "{}",
		// and the reply body is whatever follows the blank line, or empty when the reply has none.
		const std::string Session = [this]
		{
			const std::string Reply =
			    LoopbackExchange(Service.GetPort(), "POST /_control/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\n"
			                                        "Content-Type: application/json\r\nContent-Length: 2\r\n"
			                                        "Connection: close\r\n\r\n{}");
			const size_t At = Reply.find("\r\n\r\n");
			return At == std::string::npos ? std::string() : Reply.substr(At + 4);
		}();
		// The session is saved before the editor starts, so the editor signs in with it on
		// start-up.
		SaveSession(JsonMember(UTF8_TO_TCHAR(Session.c_str()), TEXT("session_id")));
		StartEditor();
		// Waiting until no request is in flight lets the start-up sign-in finish before
		// authentication is checked.
		ASSERT_TRUE(FHostLoop::PumpUntil([&] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
		ASSERT_TRUE(Subsystem->IsAuthenticated());
		FString LevelError;
		ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&LevelError)) << TCHAR_TO_UTF8(*LevelError);
		UWorld* World = GEditor->GetEditorWorldContext().World();

		FOstraProject Project;
		Project.Id = TEXT("prj-harbour");
		Subsystem->SetActiveProject(Project);
		TArray<FOstraAsset> Assets;
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraAsset>>(
		    [&](auto Done) { Subsystem->FetchAssetsAsync(TEXT("prj-harbour"), MoveTemp(Done)); }, Assets));
		const FOstraAsset* Lobby =
		    Assets.FindByPredicate([](const FOstraAsset& Asset) { return Asset.Id == TEXT("ast-lobby"); });
		ASSERT_TRUE(Lobby);
		Subsystem->SetActiveAsset(*Lobby);
		// The log capture starts before the notes are fetched, so the check for "raycast hit
		// nothing" covers the markers placed from that fetch.
		FHostLogCapture Log;
		TArray<FOstraNote> Notes;
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraNote>>(
		    [&](auto Done) { Subsystem->FetchNotesAsync(TEXT("ast-lobby"), MoveTemp(Done)); }, Notes));

		// Both lobby notes were made from one spot; each looks at a prop of the sample level.
		AOstraRenderLocationMarker* Spot = Labelled<AOstraRenderLocationMarker>(World, TEXT("OstraNote_RenderCam_01"));
		ASSERT_TRUE(Spot);
		EXPECT_TRUE(Spot->GetActorLocation().Equals(FVector(200, 150, 120)));
		// Each row pairs a note's marker label with the prop its hit marker must land on and
		// whether that hit marker is an annotation.
		const struct
		{
			const TCHAR* Note;
			const TCHAR* Prop;
			bool bAnnotation;
		} Looks[] = {{TEXT("Warmer light here"), TEXT("Red Cube"), false},
		             {TEXT("Move the bench"), TEXT("Green Column"), true}};
		for (const auto& Look : Looks)
		{
			AOstraNoteMarker* Marker = Labelled<AOstraNoteMarker>(World, Look.Note);
			ASSERT_TRUE(Marker) << TCHAR_TO_UTF8(Look.Note);
			// A note's marker hangs from the render location marker it was made from.
			EXPECT_EQ(Marker->GetAttachParentActor(), Spot);
			AOstraNoteHitMarker* Hit = Labelled<AOstraNoteHitMarker>(World, FString(Look.Note) + TEXT("_hit"));
			ASSERT_TRUE(Hit) << TCHAR_TO_UTF8(Look.Note);
			EXPECT_EQ(Hit->bIsAnnotation, Look.bAnnotation);
			// The prop's bounds grow by one unit on each side so a hit lying exactly on the
			// surface still counts as inside.
			const FBox Prop =
			    Labelled<AStaticMeshActor>(World, Look.Prop)->GetComponentsBoundingBox(true).ExpandBy(1.0);
			EXPECT_TRUE(Prop.IsInside(Hit->GetActorLocation())) << TCHAR_TO_UTF8(Look.Note);
		}
		EXPECT_FALSE(Log.ContainsMessage(TEXT("raycast hit nothing")));

		FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
		// A fixed camera placement and field of view, then three pumped frames, so the saved
		// viewport picture shows the markers after they have been drawn.
		Viewport->SetViewLocation(FVector(900, 650, 420));
		Viewport->SetViewRotation(FRotator(-22, -150, 0));
		Viewport->ViewFOV = 75.0f;
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			FHostLoop::Pump();
		}
		EXPECT_TRUE(FHostLevelViewport::SaveScreenshot(FPaths::Combine(Screenshots, TEXT("level_notes.png"))));

		// The light note's panorama: its preview and tiles into the preview folder, then the real viewer on them.
		const FOstraNote* Light = Subsystem->Notes.FindByPredicate([](const FOstraNote& Note)
		                                                           { return Note.Id == TEXT("note-lobby-light"); });
		ASSERT_TRUE(Light);
		FOstraNotePanorama Panorama;
		ASSERT_TRUE(FHostLoop::Await<FOstraNotePanorama>(
		    [&](auto Done) { Subsystem->FetchNotePanoramaAsync(*Light, MoveTemp(Done)); }, Panorama));
		const FString Preview = FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), TEXT("preview_panorama.jpg"));
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Panorama.ImageBytes, *Preview));
		// Tiles go into a folder named by the tile hash, or "no_hash" when the panorama has none.
		const FString Tiles = FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), TEXT("pano_tiles"),
		                                      Panorama.TileHash.IsEmpty() ? TEXT("no_hash") : *Panorama.TileHash);
		bool bDone = false, bTiles = false;
		// The tiles are complete before the viewer is launched on them, since the launch arguments
		// point at this folder.
		Subsystem->DownloadPanoramaTilesAsync(Panorama, Tiles,
		                                      [&](bool bOk)
		                                      {
			                                      bDone = true;
			                                      bTiles = bOk;
		                                      });
		ASSERT_TRUE(FHostLoop::PumpUntil([&] { return bDone; }, 60.0));
		ASSERT_TRUE(bTiles);

		// The viewer needs an X display; the virtual one must be up before launching and before
		// GrabScreen reads DISPLAY.
		ASSERT_TRUE(ostra::viewer::test::EnsureXvfbDisplay());
		FString Error;
		// The viewer gets the saved preview, the note's sidecar, and the tile folder, format and
		// hash from the fetched panorama.
		ASSERT_TRUE(
		    FOstraViewerLauncher::Launch(TEXT("panorama"), Preview, FOstraViewerSidecar::BuildPanoramaSidecar(*Light),
		                                 {TEXT("--tiles=") + Tiles, TEXT("--tile-format=") + Panorama.TileFormat,
		                                  TEXT("--tile-hash=") + Panorama.TileHash},
		                                 Error))
		    << TCHAR_TO_UTF8(*Error);
		EXPECT_TRUE(Log.ContainsMessage(TEXT("Ostra Viewer: launched --mode=panorama")));
		// The launch writes the sidecar as a data file next to the preview.
		EXPECT_TRUE(FPaths::FileExists(
		    FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), TEXT("preview_panorama_data.json"))));
		EXPECT_TRUE(GrabScreen(TEXT("viewer_note.png")));

		// The sketch on the same panorama: its strokes, over the first viewer, whose data file it replaces.
		const FOstraNote* Sketch = Subsystem->Notes.FindByPredicate([](const FOstraNote& Note)
		                                                            { return Note.Id == TEXT("note-lobby-sketch"); });
		ASSERT_TRUE(Sketch);
		// The sketch reuses the same preview and tiles; only the sidecar differs, and the grab
		// after it must differ from the light note's picture.
		ASSERT_TRUE(
		    FOstraViewerLauncher::Launch(TEXT("panorama"), Preview, FOstraViewerSidecar::BuildPanoramaSidecar(*Sketch),
		                                 {TEXT("--tiles=") + Tiles, TEXT("--tile-format=") + Panorama.TileFormat,
		                                  TEXT("--tile-hash=") + Panorama.TileHash},
		                                 Error))
		    << TCHAR_TO_UTF8(*Error);
		EXPECT_TRUE(GrabScreen(TEXT("viewer_sketch.png")));
		// The viewer ends with the virtual display when this test program exits.
	}
} // namespace
