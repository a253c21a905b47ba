// The viewer launcher with a stand-in viewer that records how it was started: the data file in the
// preview folder, the argument vector with its anchor and extras, refused tile arguments, and each
// failure with its message.

#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Host/HostTestPrinters.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Notes/OstraViewerLauncher.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
	// Converts through the wide-string form of the path.
	FString ToFString(const fs::path& Path)
	{
		return FString(Path.wstring().c_str());
	}

	// Builds a temporary plug-in containing the test viewer and a project folder for each test,
	// then removes both afterwards.
	class ViewerLauncherTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The folder name includes the process id, so parallel test processes do not share it.
			// remove_all clears leftovers from an earlier run.
			Root = fs::temp_directory_path() / ("ostra_launcher_" + std::to_string(::getpid()));
			fs::remove_all(Root);
			const fs::path Plugin = Root / "Plugin";
			// The launcher is expected to find the viewer at this place under the mounted plug-in.
			// The first test checks GetViewerPath against it.
			ViewerFolder = Plugin / "Binaries/ThirdParty/ostra_viewer/Linux";
			fs::create_directories(ViewerFolder);
			fs::copy_file(fs::path(OSTRA_SOURCE_DIR) / "OstraPlugin.uplugin", Plugin / "OstraPlugin.uplugin");
			fs::copy_file(OSTRA_FAKE_VIEWER, ViewerFolder / "ostra_viewer");
			FHostPlugins::UnmountAll();
			// Earlier mounts are dropped first, so only this plug-in provides the viewer.
			ASSERT_TRUE(FHostPlugins::Mount(ToFString(Plugin)));
			// The preview folder is derived from this folder, as Project/Saved/Ostra/Preview.
			FHostProject::SetProjectDir(ToFString(Root / "Project"));
		}

		void TearDown() override
		{
			// Loops over a copy of the top-level window list, so destroying windows does not
			// disturb the loop. Windows left open would otherwise give later tests an anchor.
			for (const TSharedRef<SWindow>& Window :
			     TArray<TSharedRef<SWindow>>(FSlateApplication::Get().GetTopLevelWindows()))
			{
				Window->RequestDestroyWindow();
			}
			FHostPlugins::UnmountAll();
			fs::remove_all(Root);
		}

		/** The stand-in's record of its last start: its working folder, then its argument vector; empty when it
		 * did not run within a few seconds. */
		TArray<FString> AwaitLaunch()
		{
			// Polls every 25 ms for up to 200 tries, about 5 s. When the viewer never writes
			// launch.txt, loading fails and the list stays empty.
			const fs::path Record = ViewerFolder / "launch.txt";
			for (int Wait = 0; Wait < 200 && !fs::exists(Record); ++Wait)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(25));
			}
			TArray<FString> Lines;
			FFileHelper::LoadFileToStringArray(Lines, *ToFString(Record));
			return Lines;
		}

		// The minimal data object. Its fields keep this order in the written file, as the expected
		// text shows.
		TSharedRef<FJsonObject> SomeData()
		{
			const TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
			Data->SetArrayField(TEXT("markers"), {});
			Data->SetArrayField(TEXT("annotations"), {});
			return Data;
		}

		FString PreviewFile(const TCHAR* Name) const
		{
			return FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), Name);
		}

		fs::path Root;
		fs::path ViewerFolder;
	};

	TEST_F(ViewerLauncherTest, StartsTheViewerInItsFolderWithTheDataFileBesideThePreview)
	{
		const FString Viewer = ToFString(ViewerFolder / "ostra_viewer");
		EXPECT_EQ(FOstraViewerLauncher::GetViewerPath(), Viewer);
		EXPECT_EQ(FOstraViewerLauncher::GetPreviewDir(), ToFString(Root / "Project/Saved/Ostra/Preview"));

		FHostLogCapture Log;
		// The preset value shows that a successful launch leaves Error untouched.
		FString Error = TEXT("untouched");
		const TSharedRef<FJsonObject> Data = SomeData();
		Data->SetStringField(TEXT("note"), TEXT("Grüße"));
		// A relative preview path is made absolute against the working folder.
		ASSERT_TRUE(
		    FOstraViewerLauncher::Launch(TEXT("panorama"), TEXT("relative/preview_panorama.jpg"), Data, {}, Error));
		EXPECT_EQ(Error, TEXT("untouched"));

		// The relative asset path is resolved against the current working folder, the same way the
		// launcher does it.
		const FString Asset = FPaths::ConvertRelativePathToFull(TEXT("relative/preview_panorama.jpg"));
		const FString DataFile = PreviewFile(TEXT("preview_panorama_data.json"));
		EXPECT_TRUE(Log.HasMessage(FString::Printf(
		    TEXT("Ostra Viewer: launched --mode=panorama \"--asset=%s\" \"--data=%s\""), *Asset, *DataFile)));
		// Five lines: the working folder, which is the viewer's own folder, the viewer path as the
		// first argument, then mode, asset and data. No anchor is passed, since no window is open.
		EXPECT_EQ(AwaitLaunch(), (TArray<FString>{ToFString(ViewerFolder), Viewer, TEXT("--mode=panorama"),
		                                          TEXT("--asset=") + Asset, TEXT("--data=") + DataFile}));

		// Pretty-printed, UTF-8 without a byte-order mark.
		TArray<uint8> Bytes;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *DataFile));
		const std::string Text(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
		// CRLF line endings and tab indentation. The non-ASCII letters appear as their UTF-8 byte
		// pairs, and nothing precedes the opening brace.
		EXPECT_EQ(Text, "{\r\n\t\"markers\": [],\r\n\t\"annotations\": [],\r\n\t\"note\": \"Gr\xC3\xBC\xC3\x9F"
		                "e\"\r\n}");

		// The next preview of the same mode replaces the file, while the first viewer may still be open.
		fs::remove(ViewerFolder / "launch.txt");
		// The same mode gives the same data file name. The new data, without "note", replaces the
		// old file entirely.
		ASSERT_TRUE(FOstraViewerLauncher::Launch(TEXT("panorama"), Asset, SomeData(), {}, Error));
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *DataFile));
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num()),
		          "{\r\n\t\"markers\": [],\r\n\t\"annotations\": []\r\n}");
		EXPECT_EQ(AwaitLaunch().Num(), 5);
	}

	TEST_F(ViewerLauncherTest, AnchorsOnTheActiveWindowAndPassesTheTileArguments)
	{
		// 801 x 600 at (100, 50). The centre y is 50 + 600 / 2 = 350.
		TSharedRef<SWindow> Editor = SNew(SWindow).ClientSize(FVector2D(801, 600));
		Editor->MoveWindowTo(FVector2D(100, 50));
		FSlateApplication::Get().AddWindow(Editor);
		// The tiles folder lies inside the preview folder and is created on disk first.
		const FString Tiles = PreviewFile(TEXT("pano_tiles/abc_1-2"));
		IFileManager::Get().MakeDirectory(*Tiles, true);

		FHostLogCapture Log;
		FString Error;
		const TArray<FString> Extras = {TEXT("--tiles=") + Tiles, TEXT("--tile-format=ktx"),
		                                TEXT("--tile-hash=abc_1-2")};
		ASSERT_TRUE(FOstraViewerLauncher::Launch(TEXT("model"), PreviewFile(TEXT("preview_model.glb")), SomeData(),
		                                         Extras, Error));
		const FString Base =
		    FString::Printf(TEXT("--mode=model \"--asset=%s\" \"--data=%s\""), *PreviewFile(TEXT("preview_model.glb")),
		                    *PreviewFile(TEXT("preview_model_data.json")));
		// The centre of (100, 50) + (801, 600): 500.5 rounds up to 501.
		EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("Ostra Viewer: launched %s --anchor-x=501 --anchor-y=350 "
		                                                "\"--tiles=%s\" \"--tile-format=ktx\" \"--tile-hash=abc_1-2\""),
		                                           *Base, *Tiles)));
		// Ten lines: working folder, viewer, the three base arguments, two anchor values and the
		// three extras, in that order.
		const TArray<FString> Launch = AwaitLaunch();
		ASSERT_EQ(Launch.Num(), 10);
		EXPECT_EQ(TArray<FString>(Launch.GetData() + 5, 5),
		          (TArray<FString>{TEXT("--anchor-x=501"), TEXT("--anchor-y=350"), Extras[0], Extras[1], Extras[2]}));
	}

	TEST_F(ViewerLauncherTest, TileArgumentsThatCouldLeaveThePreviewFolderAreAllLeftOut)
	{
		const FString Outside = ToFString(Root / "Elsewhere");
		IFileManager::Get().MakeDirectory(*Outside, true);
		const FString Tiles = PreviewFile(TEXT("pano_tiles/h"));
		// Each case has one bad element, and that drops every tile argument at once, not just the
		// bad one.
		const struct
		{
			const char* Name;
			TArray<FString> Extras;
		} Cases[] = {
		    {"a hash that is no plain word",
		     {TEXT("--tiles=") + Tiles, TEXT("--tile-format=jpg"), TEXT("--tile-hash=../h")}},
		    {"a hash with a quote", {TEXT("--tiles=") + Tiles, TEXT("--tile-hash=h\" \"--mode=model")}},
		    {"an unknown format", {TEXT("--tiles=") + Tiles, TEXT("--tile-format=png"), TEXT("--tile-hash=h")}},
		    {"tiles outside the preview folder", {TEXT("--tiles=") + Outside, TEXT("--tile-format=exr")}},
		    {"tiles climbing out of it", {TEXT("--tiles=") + Tiles + TEXT("/../../../../Elsewhere")}},
		};
		for (const auto& Case : Cases)
		{
			fs::remove(ViewerFolder / "launch.txt");
			FHostLogCapture Log;
			FString Error;
			TArray<FString> Extras = Case.Extras;
			// --hide-dock is not a tile argument, so it must survive the filtering.
			Extras.Add(TEXT("--hide-dock"));
			ASSERT_TRUE(FOstraViewerLauncher::Launch(TEXT("panorama"), PreviewFile(TEXT("preview_panorama.jpg")),
			                                         SomeData(), Extras, Error))
			    << Case.Name;
			// Each refusal logs exactly one warning.
			EXPECT_EQ(Log.Count(TEXT("LogTemp"), ELogVerbosity::Warning), 1) << Case.Name;
			// The viewer shows the single preview image; arguments other than the tile ones still pass.
			const TArray<FString> Launch = AwaitLaunch();
			// Six lines: the five of a plain launch plus --hide-dock.
			ASSERT_EQ(Launch.Num(), 6) << Case.Name;
			EXPECT_EQ(Launch.Last(), TEXT("--hide-dock")) << Case.Name;
		}
	}

	TEST_F(ViewerLauncherTest, FailuresGiveTheirMessageAndLeaveTheFilesAsTheySay)
	{
		const struct
		{
			const char* Name;
			TFunction<void()> Arrange;
			const TCHAR* Mode;
			FString Asset;
			const TCHAR* Error;
			const TCHAR* Logged;
			bool bDataFileWritten;
		} Cases[] = {
		    {"no plug-in", [] { FHostPlugins::UnmountAll(); }, TEXT("image"), TEXT("a.png"),
		     TEXT("Ostra Viewer not found. Reinstall the plugin."), TEXT("Ostra Viewer: not found at ''"), false},
		    {"no viewer program", [this] { fs::remove(ViewerFolder / "ostra_viewer"); }, TEXT("image"), TEXT("a.png"),
		     TEXT("Ostra Viewer not found. Reinstall the plugin."), TEXT("Ostra Viewer: not found at '"), false},
		    {"a viewer that cannot run",
		     [this] { fs::permissions(ViewerFolder / "ostra_viewer", fs::perms::owner_read | fs::perms::owner_write); },
		     TEXT("image"), TEXT("a.png"), TEXT("Could not launch the Ostra Viewer."),
		     TEXT("Ostra Viewer: failed to launch '"), true},
		    {"a preview folder that is a file",
		     [this] {
			     // Creates Saved/Ostra and an empty file named Preview, so the preview folder
			     // cannot be created there.
			     fs::create_directories(Root / "Project/Saved/Ostra"),
			         std::ofstream(Root / "Project/Saved/Ostra/Preview");
		     },
		     TEXT("image"), TEXT("a.png"), TEXT("Could not write the preview data file."), nullptr, false},
		    {"a mode the viewer does not know", [] {}, TEXT("../image"), TEXT("a.png"),
		     TEXT("Could not write the preview data file."), nullptr, false},
		    {"a path that cannot be passed whole", [] {}, TEXT("image"), TEXT("a\" \"--mode=model.png"),
		     TEXT("Could not launch the Ostra Viewer."), TEXT("Ostra Viewer: failed to launch '"), true},
		};
		for (const auto& Case : Cases)
		{
			// Rebuilds the whole folder tree and plug-in mount for each case, so one case's
			// arrangement does not affect the next.
			TearDown();
			SetUp();
			Case.Arrange();
			FHostLogCapture Log;
			FString Error;
			EXPECT_FALSE(FOstraViewerLauncher::Launch(Case.Mode, Case.Asset, SomeData(), {}, Error)) << Case.Name;
			EXPECT_EQ(Error, Case.Error) << Case.Name;
			const TArray<FString> Errors = Log.GetMessages(TEXT("LogTemp"), ELogVerbosity::Error);
			// A null Logged means no error is logged at all. Otherwise there is exactly one error,
			// starting with that text.
			if (Case.Logged)
			{
				ASSERT_EQ(Errors.Num(), 1) << Case.Name;
				EXPECT_TRUE(Errors[0].StartsWith(Case.Logged, ESearchCase::CaseSensitive)) << Case.Name;
			}
			else
			{
				EXPECT_TRUE(Errors.IsEmpty()) << Case.Name;
			}
			// The data file is named after the preview file.
			const FString CaseDataFile = PreviewFile(*(FPaths::GetBaseFilename(Case.Asset) + TEXT("_data.json")));
			// The data file exists only in the cases that fail after writing it: a viewer that
			// cannot run, and a path that cannot be passed whole.
			EXPECT_EQ(FPaths::FileExists(CaseDataFile), Case.bDataFileWritten) << Case.Name;
			// Gives a viewer that might have started time to write its record before checking that
			// none was written.
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
			EXPECT_FALSE(fs::exists(ViewerFolder / "launch.txt")) << Case.Name;
		}
	}
} // namespace
