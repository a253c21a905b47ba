// The tiler with the companion library: the library tiles and its output is taken as it is checked,
// and a PNG without its EXR is named by the library's content hash and tiled by the engine.

#include "TilerTestSupport.h"

#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Misc/Paths.h"
#include "Notes/OstraViewerSidecar.h"

#include <gtest/gtest.h>

namespace
{
	using namespace TilerTest;

	class PanoTilerLibrary : public ::testing::Test
	{
	protected:
		FScratchDir Scratch;
		FString RenderDir = Scratch / TEXT("render");
		FString ExportDir = Scratch / TEXT("export");
		FString NodeDir = ExportDir / TEXT("spline_0") / TEXT("3");

		void TearDown() override { UseRealKtxTool(); }

		FOstraTileResult Tile(EOstraExportFormat Format)
		{
			return FOstraPanoTiler::TileRenderOutput(RenderDir, ExportDir, TEXT("spline_0"), TEXT("3"), Format);
		}
	};

	TEST_F(PanoTilerLibrary, TheLibraryTilesEveryFormatAndItsCheckedOutputIsTheResult)
	{
		struct FCase
		{
			EOstraExportFormat Format;
			const TCHAR* Extension; // as the naming rule is asked for it
		};
		const FCase Cases[] = {{EOstraExportFormat::Jpg, TEXT("jpg")},
		                       {EOstraExportFormat::Exr, TEXT("exr")},
		                       {EOstraExportFormat::Ktx2, TEXT("ktx")}};
		for (const FCase& Case : Cases)
		{
			IFileManager::Get().DeleteDirectory(*Scratch.Path(), false, true);
			const FString Exr = RenderDir / TEXT("pano_equirect.exr");
			ASSERT_TRUE(WriteExr(Exr, MakeFloatPanorama(64, 32)));
			if (Case.Format == EOstraExportFormat::Jpg)
			{
				// A JPG capture is found by its PNG; the EXR beside it is what the library tiles.
				ASSERT_TRUE(WritePng(RenderDir / TEXT("pano.png"), MakeFloatPanorama(64, 32)));
			}
			const FString Hash = Sha256OfFile(Exr);
			FHostLogCapture Log;
			const FOstraTileResult Result = Tile(Case.Format);

			ASSERT_TRUE(Result.bSuccess) << Case.Extension;
			EXPECT_EQ(Result.TileHash, Hash);
			TArray<FString> Expected = FOstraViewerSidecar::GetTileFileNames(Hash, Case.Extension);
			Expected.Add(Hash + TEXT("_preview.jpg"));
			Expected.Add(Hash + TEXT("_node.jpg"));
			Expected.Add(Hash + TEXT("_preview.jpg"));
			EXPECT_EQ(FileNames(Result.Files), Expected);
			EXPECT_EQ(FPaths::GetPath(Result.Files[0]), NodeDir / TEXT("8"));
			EXPECT_EQ(Result.Files[32], NodeDir / (Hash + TEXT("_preview.jpg")));
			EXPECT_EQ(Result.Files[34], ExportDir / (Hash + TEXT("_preview.jpg")));
			EXPECT_EQ(Result.PreviewPath, Result.Files[34]);
			EXPECT_TRUE(FPaths::FileExists(Result.PreviewPath));
			int64 TileBytes = 0;
			for (int32 Index = 0; Index < 32; ++Index)
			{
				TileBytes += IFileManager::Get().FileSize(*Result.Files[Index]);
			}
			EXPECT_EQ(Result.TotalBytes, TileBytes);
			EXPECT_EQ(Result.FirstTileBytes, IFileManager::Get().FileSize(*Result.Files[0])) << "column 0 of row 0";
			EXPECT_GT(Result.TilingSeconds, 0.0);
			EXPECT_TRUE(Log.HasMessage(
			    FString::Printf(TEXT("Ostra Tiler: ostra-lib tiled '%s' → hash %s, 35 output files"), *Exr, *Hash)));
			EXPECT_FALSE(Log.ContainsMessage(TEXT("falling back")));
		}
	}

	TEST_F(PanoTilerLibrary, APngAloneIsNamedByItsContentHashAndTiledByTheEngine)
	{
		const FString Png = RenderDir / TEXT("frame.png");
		ASSERT_TRUE(WritePng(Png, MakeFloatPanorama(64, 32)));
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Jpg);
		const FString Hash = Sha256OfFile(Png);
		ASSERT_TRUE(Result.bSuccess);
		EXPECT_EQ(Result.TileHash, Hash);
		TArray<FString> Expected = EngineTileOrder(Hash, TEXT("jpg"));
		Expected.Add(Hash + TEXT("_preview.jpg"));
		Expected.Add(Hash + TEXT("_node.jpg"));
		Expected.Add(Hash + TEXT("_preview.jpg"));
		EXPECT_EQ(FileNames(Result.Files), Expected);
		EXPECT_TRUE(
		    Log.HasMessage(FString::Printf(TEXT("Ostra Tiler: tiled '%s' → hash %s, 35 output files"), *Png, *Hash)));
	}

	TEST_F(PanoTilerLibrary, WithoutTheKtxToolNeitherPathCanMakeKtx2Tiles)
	{
		ASSERT_TRUE(WriteExr(RenderDir / TEXT("pano_equirect.exr"), MakeFloatPanorama(64, 32)));
		RemoveKtxTool();
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Ktx2);
		EXPECT_FALSE(Result.bSuccess);
		EXPECT_TRUE(Result.Files.IsEmpty());
		// Once for the library path, then once per tile of the engine tiler.
		const FString Missing = FString::Printf(TEXT("Ostra KTX: ktx.exe not found at '%s'"), *KtxToolPath());
		EXPECT_EQ(Log.GetMessages(nullptr, ELogVerbosity::Error)
		              .FilterByPredicate([&](const FString& M) { return M == Missing; })
		              .Num(),
		          33);
	}
} // namespace
