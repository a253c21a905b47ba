// The engine tiler, with no companion library: where tiles go and what they hold, which render is
// taken, and what a failure leaves behind.

#include "TilerTestSupport.h"

#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Math/Float16.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	using namespace TilerTest;

	/** The ACEScg half value the float tiles hold for a linear Rec.709 colour. */
	FLinearColor ExpectedAcesCg(const FLinearColor& C)
	{
		const float R = FFloat16(C.R).GetFloat();
		const float G = FFloat16(C.G).GetFloat();
		const float B = FFloat16(C.B).GetFloat();
		return FLinearColor(FFloat16((0.6131157f * R + 0.33951008f * G) + 0.0473748f * B).GetFloat(),
		                    FFloat16((0.07019716f * R + 0.916355f * G) + 0.01344913f * B).GetFloat(),
		                    FFloat16((0.10958f * G + 0.02061908f * R) + 0.86980075f * B).GetFloat(), 1.0f);
	}

	float SrgbByte(float Linear)
	{
		const float L = FMath::Clamp(Linear, 0.0f, 1.0f);
		const float S = L <= 0.0031308f ? L * 12.92f : 1.055f * std::pow(L, 1.0f / 2.4f) - 0.055f;
		return S * 255.0f;
	}

	class PanoTilerFallback : public ::testing::Test
	{
	protected:
		FScratchDir Scratch;
		FString RenderDir = Scratch / TEXT("render");
		FString ExportDir = Scratch / TEXT("export");
		FString NodeDir = ExportDir / TEXT("grid_0") / TEXT("0_0_0");

		FOstraTileResult Tile(EOstraExportFormat Format)
		{
			return FOstraPanoTiler::TileRenderOutput(RenderDir, ExportDir, TEXT("grid_0"), TEXT("0_0_0"), Format);
		}

		/** The tile names of an engine-tiled result, then the preview, node image and preview copy. */
		static TArray<FString> EngineFileNames(const FString& Hash, const TCHAR* Extension)
		{
			TArray<FString> Names = EngineTileOrder(Hash, Extension);
			Names.Add(Hash + TEXT("_preview.jpg"));
			Names.Add(Hash + TEXT("_node.jpg"));
			Names.Add(Hash + TEXT("_preview.jpg"));
			return Names;
		}
	};

	TEST_F(PanoTilerFallback, ExrTilesHoldTheAcesCgSourceInTheirGridPlaceWithPreviewNodeAndRootCopy)
	{
		const FString Source = RenderDir / TEXT("abc_equirect.exr");
		ASSERT_TRUE(WriteExr(Source, MakeFloatPanorama(64, 32)));
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);

		ASSERT_TRUE(Result.bSuccess);
		EXPECT_EQ(Result.TileHash, TEXT("abc"));
		EXPECT_EQ(FileNames(Result.Files), EngineFileNames(TEXT("abc"), TEXT("exr")));
		for (int32 Index = 0; Index < 32; ++Index)
		{
			EXPECT_EQ(FPaths::GetPath(Result.Files[Index]), NodeDir / TEXT("8"));
		}
		EXPECT_EQ(Result.Files[32], NodeDir / TEXT("abc_preview.jpg"));
		EXPECT_EQ(Result.Files[33], NodeDir / TEXT("abc_node.jpg"));
		EXPECT_EQ(Result.Files[34], ExportDir / TEXT("abc_preview.jpg"));
		EXPECT_EQ(Result.PreviewPath, Result.Files[34]);

		// Every tile is its own part of the source: x from the left, y from the bottom.
		for (int32 Y = 0; Y < 4; ++Y)
		{
			for (int32 X = 0; X < 8; ++X)
			{
				const FImage TileImage =
				    LoadImageFile(NodeDir / TEXT("8") / FString::Printf(TEXT("abc_%d_%d.exr"), X, Y));
				ASSERT_EQ(TileImage.SizeX, 8);
				ASSERT_EQ(TileImage.SizeY, 8);
				for (const FIntPoint& P : {FIntPoint(0, 0), FIntPoint(7, 0), FIntPoint(3, 5), FIntPoint(7, 7)})
				{
					const FLinearColor Expected = ExpectedAcesCg(TileColour(X, 3 - Y, P.X / 8.0f, P.Y / 8.0f));
					const FLinearColor Got = TileImage.GetOnePixelLinear(P.X, P.Y);
					EXPECT_FLOAT_EQ(Got.R, Expected.R) << X << "_" << Y;
					EXPECT_FLOAT_EQ(Got.G, Expected.G) << X << "_" << Y;
					EXPECT_FLOAT_EQ(Got.B, Expected.B) << X << "_" << Y;
				}
			}
		}

		int64 TileBytes = 0;
		for (int32 Index = 0; Index < 32; ++Index)
		{
			TileBytes += IFileManager::Get().FileSize(*Result.Files[Index]);
		}
		EXPECT_EQ(Result.TotalBytes, TileBytes);
		EXPECT_EQ(Result.FirstTileBytes, IFileManager::Get().FileSize(*(NodeDir / TEXT("8/abc_0_3.exr"))));
		EXPECT_GT(Result.TilingSeconds, 0.0);

		// Preview and node image are the tone-mapped sRGB picture; the root copy is the preview's bytes.
		const FImage Preview = LoadImageFile(Result.Files[32]);
		EXPECT_EQ(Preview.SizeX, 16);
		EXPECT_EQ(Preview.SizeY, 8);
		const FImage Node = LoadImageFile(Result.Files[33]);
		ASSERT_EQ(Node.SizeX, 64);
		ASSERT_EQ(Node.SizeY, 32);
		const FLinearColor Source21 = TileColour(2, 1, 4.0f / 8, 4.0f / 8);
		const auto ToneMap = [](float X) { return ((2.51f * X + 0.03f) * X) / ((2.43f * X + 0.59f) * X + 0.14f); };
		const uint8* NodeBytes = Node.RawData.GetData() + (int64(12) * 64 + 20) * 4;
		// Quality 80 halves the colour resolution and the tiles' colours change every 8 pixels: some slack.
		EXPECT_NEAR(NodeBytes[2], SrgbByte(ToneMap(Source21.R)), 10.0);
		EXPECT_NEAR(NodeBytes[1], SrgbByte(ToneMap(Source21.G)), 10.0);
		EXPECT_NEAR(NodeBytes[0], SrgbByte(ToneMap(Source21.B)), 10.0);
		TArray<uint8> PreviewBytes, CopyBytes;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(PreviewBytes, *Result.Files[32]));
		ASSERT_TRUE(FFileHelper::LoadFileToArray(CopyBytes, *Result.Files[34]));
		EXPECT_EQ(PreviewBytes, CopyBytes);

		EXPECT_TRUE(Log.HasMessage(
		    FString::Printf(TEXT("Ostra Tiler: found 1 source file(s) to consider in '%s'"), *RenderDir)));
		EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("Ostra Tiler:   candidate: %s (%lld bytes)"), *Source,
		                                           IFileManager::Get().FileSize(*Source))));
		EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("Ostra Tiler: evaluating '%s' (64 x 32)"), *Source)));
		EXPECT_TRUE(
		    Log.HasMessage(FString::Printf(TEXT("Ostra Tiler: tiled '%s' → hash abc, 35 output files"), *Source)));
		EXPECT_EQ(Log.Count(nullptr, ELogVerbosity::Warning) + Log.Count(nullptr, ELogVerbosity::Error), 0);
	}

	TEST_F(PanoTilerFallback, JpgTilesComeFromTheEqualSizedExrBesideThePngElseFromThePng)
	{
		struct FCase
		{
			const char* Name;
			int32 ExrWidth; // 0: an EXR that does not load
			bool bTilesFromExr;
			const TCHAR* Warning; // with the EXR path, and for a size mismatch its size
		};
		const FCase Cases[] = {
		    {"same size", 64, true, nullptr},
		    {"other size", 32, false, TEXT("Ostra Tiler: '%s' is 32x16, expected 64x32")},
		    {"unreadable", 0, false, TEXT("Ostra Tiler: found '%s' but could not load it")},
		};
		for (const FCase& Case : Cases)
		{
			FScratchDir CaseDir;
			RenderDir = CaseDir / TEXT("render");
			ExportDir = CaseDir / TEXT("export");
			NodeDir = ExportDir / TEXT("grid_0") / TEXT("0_0_0");
			// The PNG is black: tiles in colour can only come from the EXR.
			const FString Png = RenderDir / TEXT("frame.0001.png");
			const FString Exr = RenderDir / TEXT("scene_equirect.exr");
			ASSERT_TRUE(WritePng(Png, MakeFloatPanorama(64, 32, 0.0f)));
			if (Case.ExrWidth > 0)
			{
				ASSERT_TRUE(WriteExr(Exr, MakeFloatPanorama(Case.ExrWidth, Case.ExrWidth / 2)));
			}
			else
			{
				ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("not an image"), *Exr));
			}
			FHostLogCapture Log;
			const FOstraTileResult Result = Tile(EOstraExportFormat::Jpg);

			ASSERT_TRUE(Result.bSuccess) << Case.Name;
			EXPECT_EQ(Result.TileHash, TEXT("scene")) << Case.Name;
			EXPECT_EQ(FileNames(Result.Files), EngineFileNames(TEXT("scene"), TEXT("jpg"))) << Case.Name;
			EXPECT_EQ(
			    Log.HasMessage(FString::Printf(TEXT("Ostra Tiler: using float-precision EXR '%s' for tiling"), *Exr)),
			    Case.bTilesFromExr)
			    << Case.Name;
			if (Case.Warning)
			{
				EXPECT_TRUE(Log.HasMessage(FString(Case.Warning).Replace(TEXT("%s"), *Exr))) << Case.Name;
			}
			// Tile x 5, y 2 is band 1: clamped sRGB of the EXR, no tone map.
			const FImage TileImage = LoadImageFile(NodeDir / TEXT("8/scene_5_2.jpg"));
			ASSERT_EQ(TileImage.SizeX, 8) << Case.Name;
			const uint8* Pixel = TileImage.RawData.GetData() + (int64(4) * 8 + 4) * 4;
			const FLinearColor Source = TileColour(5, 1, 4.0f / 8, 4.0f / 8);
			EXPECT_NEAR(Pixel[2], Case.bTilesFromExr ? SrgbByte(Source.R) : 0.0f, 6.0) << Case.Name;
			EXPECT_NEAR(Pixel[1], Case.bTilesFromExr ? SrgbByte(Source.G) : 0.0f, 6.0) << Case.Name;
			EXPECT_NEAR(Pixel[0], Case.bTilesFromExr ? SrgbByte(Source.B) : 0.0f, 6.0) << Case.Name;
		}
	}

	TEST_F(PanoTilerFallback, PngWithoutExrNeedsTheLibraryForItsHash)
	{
		const FString Png = RenderDir / TEXT("frame.png");
		ASSERT_TRUE(WritePng(Png, MakeFloatPanorama(64, 32)));
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Jpg);
		EXPECT_FALSE(Result.bSuccess);
		EXPECT_TRUE(Result.Files.IsEmpty());
		EXPECT_TRUE(Log.HasMessage(
		    FString::Printf(TEXT("Ostra Tiler: could not hash '%s': ostra-lib is not available"), *Png)));
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*NodeDir));
	}

	TEST_F(PanoTilerFallback, RendersThatAreNotPanoramasAreDroppedWithoutAMessage)
	{
		const FIntPoint Sizes[] = {{36, 18}, {32, 32}, {16, 4}};
		for (const FIntPoint& Size : Sizes)
		{
			FScratchDir CaseDir;
			RenderDir = CaseDir / TEXT("render");
			ExportDir = CaseDir / TEXT("export");
			ASSERT_TRUE(WriteExr(RenderDir / TEXT("odd_equirect.exr"), MakeFloatPanorama(Size.X, Size.Y)));
			FHostLogCapture Log;
			const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);
			EXPECT_FALSE(Result.bSuccess) << Size.X << "x" << Size.Y;
			EXPECT_TRUE(Result.Files.IsEmpty());
			EXPECT_TRUE(Result.TileHash.IsEmpty());
			EXPECT_EQ(Log.Count(nullptr, ELogVerbosity::Warning) + Log.Count(nullptr, ELogVerbosity::Error), 0);
			EXPECT_FALSE(Log.ContainsMessage(TEXT("Ostra Tiler: tiled")));
		}
		// No render at all: nothing to consider.
		FScratchDir Empty;
		const FOstraTileResult None = FOstraPanoTiler::TileRenderOutput(
		    Empty.Path(), Empty / TEXT("export"), TEXT("grid_0"), TEXT("0_0_0"), EOstraExportFormat::Ktx2);
		EXPECT_FALSE(None.bSuccess);
		EXPECT_TRUE(None.Files.IsEmpty());
	}

	TEST_F(PanoTilerFallback, TheNewestRenderIsTakenAndOnEqualTimesTheLargest)
	{
		struct FCase
		{
			const char* Name;
			int32 WidthA, AgeA;
			int32 WidthB, AgeB;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
		    {"newer wins", 64, 10, 64, 20, TEXT("b")},
		    {"newer wins though smaller", 64, 20, 128, 10, TEXT("a")},
		    {"equal times: larger wins", 128, 10, 64, 10, TEXT("a")},
		    {"equal times: larger wins, other order", 64, 10, 128, 10, TEXT("b")},
		};
		for (const FCase& Case : Cases)
		{
			FScratchDir CaseDir;
			RenderDir = CaseDir / TEXT("render");
			ExportDir = CaseDir / TEXT("export");
			const FString A = RenderDir / TEXT("one/a_equirect.exr");
			const FString B = RenderDir / TEXT("two/b_equirect.exr");
			ASSERT_TRUE(WriteExr(A, MakeFloatPanorama(Case.WidthA, Case.WidthA / 2)));
			ASSERT_TRUE(WriteExr(B, MakeFloatPanorama(Case.WidthB, Case.WidthB / 2)));
			SetFileAge(A, Case.AgeA);
			SetFileAge(B, Case.AgeB);
			const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);
			EXPECT_TRUE(Result.bSuccess) << Case.Name;
			EXPECT_EQ(Result.TileHash, Case.Expected) << Case.Name;
		}
	}

	TEST_F(PanoTilerFallback, FilesUnderTheVersionsOwnOutputAreNeverSources)
	{
		// The version's output lies inside the render folder, and holds a newer render of its own.
		ExportDir = RenderDir / TEXT("_v_1");
		NodeDir = ExportDir / TEXT("grid_0") / TEXT("0_0_0");
		ASSERT_TRUE(WriteExr(RenderDir / TEXT("real_equirect.exr"), MakeFloatPanorama(64, 32)));
		const FString Stale = ExportDir / TEXT("GRID_0/old/stale_equirect.exr");
		ASSERT_TRUE(WriteExr(Stale, MakeFloatPanorama(64, 32)));
		SetFileAge(RenderDir / TEXT("real_equirect.exr"), 10);
		SetFileAge(Stale, 20);
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);
		EXPECT_TRUE(Result.bSuccess);
		EXPECT_EQ(Result.TileHash, TEXT("real"));
		EXPECT_TRUE(Log.HasMessage(
		    FString::Printf(TEXT("Ostra Tiler: found 1 source file(s) to consider in '%s'"), *RenderDir)));
	}

	TEST_F(PanoTilerFallback, AFailedPreviewCopyStopsTheCallWithTheWrittenFilesListed)
	{
		ASSERT_TRUE(WriteExr(RenderDir / TEXT("abc_equirect.exr"), MakeFloatPanorama(64, 32)));
		// A folder with something in it where the copy must go: it cannot be replaced.
		const FString RootPreview = ExportDir / TEXT("abc_preview.jpg");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(RootPreview / TEXT("keep.txt"))));
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);
		EXPECT_FALSE(Result.bSuccess);
		EXPECT_TRUE(Result.TileHash.IsEmpty());
		EXPECT_TRUE(Result.PreviewPath.IsEmpty());
		TArray<FString> Expected = EngineFileNames(TEXT("abc"), TEXT("exr"));
		Expected.Pop();
		EXPECT_EQ(FileNames(Result.Files), Expected);
		EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("Ostra Tiler: failed to copy thumbnail '%s' → '%s'; aborting "
		                                                "so upload does not proceed without a preview"),
		                                           *(NodeDir / TEXT("abc_preview.jpg")), *RootPreview)));
	}

	TEST_F(PanoTilerFallback, ANodeImageThatCannotBeWrittenIsLeftOutOfAnOtherwiseGoodResult)
	{
		ASSERT_TRUE(WriteExr(RenderDir / TEXT("abc_equirect.exr"), MakeFloatPanorama(64, 32)));
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(NodeDir / TEXT("abc_node.jpg")), true));
		const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);
		EXPECT_TRUE(Result.bSuccess);
		TArray<FString> Expected = EngineFileNames(TEXT("abc"), TEXT("exr"));
		Expected.RemoveAt(33);
		EXPECT_EQ(FileNames(Result.Files), Expected);
	}

	TEST_F(PanoTilerFallback, AFailedTileDropsItsCandidateAndTheNextOneListsOnlyItsOwnFiles)
	{
		// The newer render (tile folder 8) cannot write one tile; the older one (tile folder 4) can.
		const FString Newer = RenderDir / TEXT("new_equirect.exr");
		const FString Older = RenderDir / TEXT("old_equirect.exr");
		ASSERT_TRUE(WriteExr(Newer, MakeFloatPanorama(64, 32)));
		ASSERT_TRUE(WriteExr(Older, MakeFloatPanorama(32, 16)));
		SetFileAge(Newer, 20);
		SetFileAge(Older, 10);
		const FString Blocked = NodeDir / TEXT("8/new_5_1.exr");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Blocked / TEXT("keep.txt"))));
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile(EOstraExportFormat::Exr);

		ASSERT_TRUE(Result.bSuccess);
		EXPECT_EQ(Result.TileHash, TEXT("old"));
		EXPECT_EQ(FileNames(Result.Files), EngineFileNames(TEXT("old"), TEXT("exr")));
		int64 TileBytes = 0;
		for (int32 Index = 0; Index < 32; ++Index)
		{
			EXPECT_EQ(FPaths::GetPath(Result.Files[Index]), NodeDir / TEXT("4"));
			TileBytes += IFileManager::Get().FileSize(*Result.Files[Index]);
		}
		EXPECT_EQ(Result.TotalBytes, TileBytes);
		EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("Ostra Tiler: failed to write EXR tile '%s'"), *Blocked)));
		// The failed attempt's other tiles stay on disk.
		TArray<FString> Left;
		IFileManager::Get().FindFiles(Left, *(NodeDir / TEXT("8")), TEXT("exr"));
		EXPECT_EQ(Left.Num(), 31);
	}

	TEST_F(PanoTilerFallback, GroupAndNodeNamesMustBeSingleFolderNames)
	{
		ASSERT_TRUE(WriteExr(RenderDir / TEXT("abc_equirect.exr"), MakeFloatPanorama(64, 32)));
		const TPair<const TCHAR*, const TCHAR*> Cases[] = {
		    {TEXT(".."), TEXT("0_0_0")},   {TEXT("grid_0"), TEXT("../../escape")},
		    {TEXT("grid_0/x"), TEXT("0")}, {TEXT("grid_0"), TEXT("")},
		    {TEXT("."), TEXT("0_0_0")},    {TEXT("grid_0"), TEXT("a\\b")},
		};
		for (const auto& Case : Cases)
		{
			FHostLogCapture Log;
			const FOstraTileResult Result =
			    FOstraPanoTiler::TileRenderOutput(RenderDir, ExportDir, Case.Key, Case.Value, EOstraExportFormat::Exr);
			EXPECT_FALSE(Result.bSuccess) << TCHAR_TO_UTF8(Case.Key) << " " << TCHAR_TO_UTF8(Case.Value);
			EXPECT_EQ(Log.Count(nullptr, ELogVerbosity::Error), 1);
		}
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*ExportDir));
		TArray<FString> Everything;
		IFileManager::Get().FindFilesRecursive(Everything, *Scratch.Path(), TEXT("*"), true, false);
		EXPECT_EQ(Everything.Num(), 1);
	}
} // namespace
