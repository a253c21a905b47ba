// The panorama export's rules that need no service: names from the export state that would leave their
// folder, the render output naming rule, pruning that never follows a link out of the export folder, and
// the encoding of the documents it writes.

#include "Capture/Publishing/OstraPanoramaExport.h"
#include "HAL/FileManager.h"
#include "Host/HostPlugins.h"
#include "Host/HostProject.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Utf8FileExpectations.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	class PanoramaExportTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Root =
			    FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Export"));
			FHostProject::SetProjectDir(Root / TEXT("Project"));
		}

		void TearDown() override { IFileManager::Get().DeleteDirectory(*Root, false, true); }

		/** A tiler that writes one tile per node and no minimap. */
		static FOstraPanoramaSources OneTileSources()
		{
			FOstraPanoramaSources Sources;
			Sources.Tile = [](const FString&, const FString& ExportDir, const FString& GroupPath, const FString& Node,
			                  EOstraExportFormat)
			{
				FOstraPanoramaTiling Tiles;
				Tiles.bSuccess = true;
				Tiles.TileHash = TEXT("h1");
				Tiles.Files.Add(ExportDir / GroupPath / Node / TEXT("h1_0_0.exr"));
				FFileHelper::SaveArrayToFile(TArray<uint8>{1}, *Tiles.Files[0]);
				return Tiles;
			};
			Sources.Minimap = [](const FString&) { return FOstraPanoramaMinimap(); };
			return Sources;
		}

		FString Root;
	};

	TEST_F(PanoramaExportTest, IdsAndGroupPathsThatLeaveTheirFolderStopTheExport)
	{
		int32 Tiled = 0;
		FOstraPanoramaSources Sources;
		Sources.Tile = [&Tiled](const FString&, const FString&, const FString&, const FString&, EOstraExportFormat)
		{
			++Tiled;
			return FOstraPanoramaTiling();
		};
		Sources.Minimap = [](const FString&) { return FOstraPanoramaMinimap(); };
		struct FCase
		{
			const TCHAR* VersionId;
			const TCHAR* GroupPath;
			const TCHAR* Error;
		};
		const FCase Cases[] = {
		    {TEXT("../v"), TEXT("grid_0"), TEXT("The version id '../v' is not valid.")},
		    {TEXT("v-1"), TEXT("../../escape"),
		     TEXT("Marker 1 has a group path that is not a plain folder name: '../../escape'.")},
		    {TEXT("v-1"), TEXT(""), TEXT("Marker 1 has a group path that is not a plain folder name: ''.")},
		};
		for (const FCase& Case : Cases)
		{
			FOstraPanoramaRequest Request;
			Request.VersionId = Case.VersionId;
			Request.Markers.SetNum(2);
			Request.Markers[1].GroupPath = Case.GroupPath;
			FOstraPanoramaPrepared Prepared;
			FString Error;
			EXPECT_FALSE(FOstraPanoramaExport::Prepare(
			    Request, Sources, [](const FString&) {}, Prepared, Error));
			EXPECT_EQ(Error, Case.Error);
		}
		EXPECT_EQ(Tiled, 0);
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*FOstraPanoramaExport::CapturesRoot()))
		    << "no folder was made";
	}

	TEST_F(PanoramaExportTest, RenderFoldersOutsideTheCapturesFolderStopTheExport)
	{
		// Render folders come from the export-state file: one outside the captures folder is never tiled,
		// renamed or uploaded, however its path reaches there.
		const FString Captures = FOstraPanoramaExport::CapturesRoot();
		const FString Outside = Root / TEXT("Outside");
		FFileHelper::SaveStringToFile(TEXT("x"), *(Outside / TEXT("depth_tmp.jpg")));
		IFileManager::Get().MakeDirectory(*Captures, true);
		std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*(Captures / TEXT("Link"))));
		int32 Tiled = 0;
		FOstraPanoramaSources Sources;
		Sources.Tile = [&Tiled](const FString&, const FString&, const FString&, const FString&, EOstraExportFormat)
		{
			++Tiled;
			return FOstraPanoramaTiling();
		};
		Sources.Minimap = [](const FString&) { return FOstraPanoramaMinimap(); };
		const FString Cases[] = {Outside,
		                         Captures / TEXT("../../../Outside"),
		                         Captures / TEXT("Link"),
		                         Captures / TEXT("Link/Deeper"),
		                         Captures,
		                         TEXT("")};
		for (const FString& Dir : Cases)
		{
			FOstraPanoramaRequest Request;
			Request.VersionId = TEXT("v-1");
			Request.Markers.SetNum(2);
			Request.Markers[0].OutputDir = Captures / TEXT("Cam_1");
			Request.Markers[1].OutputDir = Dir;
			FOstraPanoramaPrepared Prepared;
			FString Error;
			EXPECT_FALSE(FOstraPanoramaExport::Prepare(
			    Request, Sources, [](const FString&) {}, Prepared, Error));
			EXPECT_EQ(Error, FString::Printf(TEXT("Marker 1 has a render folder outside the capture output folder "
			                                      "'%s': '%s'."),
			                                 *Captures, *Dir));
		}
		EXPECT_EQ(Tiled, 0);
		EXPECT_TRUE(FPaths::FileExists(Outside / TEXT("depth_tmp.jpg"))) << "not renamed";
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(Captures / TEXT("_v_v-1")))) << "no export folder";
	}

	TEST_F(PanoramaExportTest, RenderOutputsTakeTheirFinalNames)
	{
		const FString Render = Root / TEXT("Render");
		struct FCase
		{
			TArray<const TCHAR*> Present;
			const TCHAR* Gone;
		};
		const FCase Cases[] = {{{TEXT("depth_tmp.jpg")}, TEXT("depth_tmp.jpg")},
		                       {{TEXT("abc_depth.jpg")}, TEXT("abc_depth.jpg")},
		                       {{TEXT("depth_tmp.jpg"), TEXT("abc_depth.jpg")}, TEXT("depth_tmp.jpg")}};
		for (const FCase& Case : Cases)
		{
			IFileManager::Get().DeleteDirectory(*Render, false, true);
			for (const TCHAR* Name : Case.Present)
			{
				FFileHelper::SaveStringToFile(Name, *(Render / Name));
			}
			FOstraPanoramaExport::NameRenderOutput(Render, TEXT("depth_tmp.jpg"), TEXT("h1_depth.jpg"),
			                                       TEXT("*_depth.jpg"));
			EXPECT_TRUE(FPaths::FileExists(Render / TEXT("h1_depth.jpg"))) << Case.Gone;
			EXPECT_FALSE(FPaths::FileExists(Render / Case.Gone)) << Case.Gone;
		}
	}

	TEST_F(PanoramaExportTest, PruningDeletesStaleFilesButNothingBehindALink)
	{
		const FString Export = Root / TEXT("Export");
		const FString Outside = Root / TEXT("Outside");
		FFileHelper::SaveStringToFile(TEXT("keep"), *(Export / TEXT("grid_0/keep.jpg")));
		FFileHelper::SaveStringToFile(TEXT("stale"), *(Export / TEXT("grid_0/stale.jpg")));
		FFileHelper::SaveStringToFile(TEXT("precious"), *(Outside / TEXT("precious.txt")));
		std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*(Export / TEXT("link"))));
		FString Keep = FPaths::ConvertRelativePathToFull(Export / TEXT("grid_0/KEEP.jpg"));
		FOstraPanoramaExport::Prune(Export, {Keep});
		EXPECT_TRUE(FPaths::FileExists(Export / TEXT("grid_0/keep.jpg"))) << "kept, compared ignoring case";
		EXPECT_FALSE(FPaths::FileExists(Export / TEXT("grid_0/stale.jpg")));
		EXPECT_TRUE(FPaths::FileExists(Outside / TEXT("precious.txt")));
	}

	TEST_F(PanoramaExportTest, TheSceneGraphAndManifestAreUtf8WithoutAByteOrderMarkWhateverTheNames)
	{
		// The scene graph names objects of the level; the engine's default encoding would write a name that
		// is not ASCII as UTF-16.
		ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
		FHostProject::SetProjectDir(Root / TEXT("S\x00E4v\x00E9d"));
		const FString Camera = TEXT("C\x00E1mara");
		FOstraPanoramaRequest Request;
		Request.VersionId = TEXT("v-1");
		Request.ProjectName = TEXT("H\x00E4fen");
		Request.SceneName = TEXT("L\x00F6bby");
		Request.Markers.SetNum(1);
		Request.Markers[0].OutputDir = FOstraPanoramaExport::CapturesRoot() / Camera;
		Request.Markers[0].GroupName = Camera;
		// The render manager's manifest, as it writes it.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"a8fce865\":\"") + Camera + TEXT("\"}"),
		                                          *(Request.Markers[0].OutputDir / TEXT("manifest.json")),
		                                          FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
		const FOstraPanoramaSources Sources = OneTileSources();
		FOstraPanoramaPrepared Prepared;
		FString Error;
		const bool bPrepared = FOstraPanoramaExport::Prepare(
		    Request, Sources, [](const FString&) {}, Prepared, Error);
		FHostPlugins::UnmountAll();
		ASSERT_TRUE(bPrepared) << *Error;
		EXPECT_TRUE(OstraTest::IsUtf8WithoutBom(Prepared.SceneGraphPath, {Camera}));
		EXPECT_TRUE(OstraTest::IsUtf8WithoutBom(Prepared.ExportDir / Prepared.Files.File,
		                                        {Request.ProjectName, Request.SceneName, Camera}));
	}

	TEST_F(PanoramaExportTest, ARenderManifestLargerThanAnyThePassWritesStopsTheExportUnread)
	{
		// Sparse: the file takes no disk, and the size check alone decides. Read whole, its 64 MiB of zeros
		// would be parsed, fail as JSON, and the version would be published without its objects.
		ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
		FOstraPanoramaRequest Request;
		Request.VersionId = TEXT("v-1");
		Request.Markers.SetNum(1);
		Request.Markers[0].OutputDir = FOstraPanoramaExport::CapturesRoot() / TEXT("Cam_1");
		Request.Markers[0].GroupPath = TEXT("grid_0");
		const FString Manifest = Request.Markers[0].OutputDir / TEXT("manifest.json");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{}"), *Manifest));
		std::filesystem::resize_file(TCHAR_TO_UTF8(*Manifest), (64ull << 20) + 1);
		const FOstraPanoramaSources Sources = OneTileSources();
		FOstraPanoramaPrepared Prepared;
		FString Error;
		const bool bPrepared = FOstraPanoramaExport::Prepare(
		    Request, Sources, [](const FString&) {}, Prepared, Error);
		FHostPlugins::UnmountAll();
		EXPECT_FALSE(bPrepared);
		EXPECT_STREQ(*Error, *FString::Printf(TEXT("Could not read the cryptomatte manifest: '%s' is larger than 64 "
		                                           "MiB, so it was not read."),
		                                      *Manifest));
		EXPECT_TRUE(Prepared.UploadList.IsEmpty());
		TArray<FString> Documents;
		IFileManager::Get().FindFilesRecursive(Documents, *FOstraPanoramaExport::CapturesRoot(), TEXT("*.json"), true,
		                                       false);
		ASSERT_EQ(Documents.Num(), 1) << "no scene graph or environment manifest was written";
		EXPECT_STREQ(*Documents[0], *Manifest);
	}
} // namespace
