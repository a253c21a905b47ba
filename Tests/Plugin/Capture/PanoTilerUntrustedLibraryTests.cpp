// The tiler with a library build whose output is incomplete or wrong: every such output is refused
// with its message and the engine tiler takes over in the same node folder.

#include "TilerTestSupport.h"

#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	using namespace TilerTest;

	const TCHAR* FakeHash = TEXT("fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000");

	class PanoTilerUntrustedLibrary : public ::testing::Test
	{
	protected:
		FScratchDir Scratch;
		FString RenderDir = Scratch / TEXT("render");
		FString ExportDir = Scratch / TEXT("export");
		FString NodeDir = ExportDir / TEXT("grid_0") / TEXT("1_0_0");
		FString Source = RenderDir / TEXT("abc_equirect.exr");

		void SetUp() override { ASSERT_TRUE(WriteExr(Source, MakeFloatPanorama(64, 32))); }
		void TearDown() override { unsetenv("OSTRA_FAKE_TILING"); }

		FOstraTileResult Tile(const char* Mode)
		{
			setenv("OSTRA_FAKE_TILING", Mode, 1);
			return FOstraPanoTiler::TileRenderOutput(RenderDir, ExportDir, TEXT("grid_0"), TEXT("1_0_0"),
			                                         EOstraExportFormat::Exr);
		}

		void ExpectEngineResult(const FOstraTileResult& Result, const char* Mode)
		{
			ASSERT_TRUE(Result.bSuccess) << Mode;
			EXPECT_EQ(Result.TileHash, TEXT("abc")) << Mode;
			TArray<FString> Expected = EngineTileOrder(TEXT("abc"), TEXT("exr"));
			Expected.Add(TEXT("abc_preview.jpg"));
			Expected.Add(TEXT("abc_node.jpg"));
			Expected.Add(TEXT("abc_preview.jpg"));
			EXPECT_EQ(FileNames(Result.Files), Expected) << Mode;
			EXPECT_EQ(FPaths::GetPath(Result.Files[0]), NodeDir / TEXT("8")) << Mode;
		}
	};

	TEST_F(PanoTilerUntrustedLibrary, OutputThatFailsACheckIsRefusedAndTheEngineTilerTakesOver)
	{
		struct FCase
		{
			const char* Mode;
			FString Warning;
		};
		const FString Fallback = TEXT(", falling back to the Unreal tiler");
		const FCase Cases[] = {
		    {"missing-tile", FString::Printf(TEXT("Ostra Tiler: ostra-lib output is missing '%s'"),
		                                     *(NodeDir / TEXT("512") / (FString(FakeHash) + TEXT("_3_2.exr")))) +
		                         Fallback},
		    {"non-numeric-folder",
		     FString::Printf(TEXT("Ostra Tiler: ostra-lib output is missing '%s_0_0.exr'"), FakeHash) + Fallback},
		    {"no-preview",
		     FString::Printf(TEXT("Ostra Tiler: ostra-lib wrote no node/preview JPEG in '%s'"), *NodeDir) + Fallback},
		    {"no-node",
		     FString::Printf(TEXT("Ostra Tiler: ostra-lib wrote no node/preview JPEG in '%s'"), *NodeDir) + Fallback},
		    {"fail",
		     FString::Printf(TEXT("Ostra Tiler: ostra-lib failed on '%s' (ostra-lib error 5: fake failure)"), *Source) +
		         Fallback},
		    {"unsafe-hash",
		     FString::Printf(TEXT("Ostra Tiler: ostra-lib failed on '%s' (tile hash '../escape' is not a file name)"),
		                     *Source) +
		         Fallback},
		};
		for (const FCase& Case : Cases)
		{
			IFileManager::Get().DeleteDirectory(*ExportDir, false, true);
			FHostLogCapture Log;
			const FOstraTileResult Result = Tile(Case.Mode);
			ExpectEngineResult(Result, Case.Mode);
			const TArray<FString> Warnings = Log.GetMessages(nullptr, ELogVerbosity::Warning);
			ASSERT_EQ(Warnings.Num(), 1) << Case.Mode;
			EXPECT_EQ(Warnings[0], Case.Warning) << Case.Mode;
		}
		// The refused hash pointed out of the output root: nothing was put there.
		EXPECT_FALSE(FPaths::FileExists(Scratch / TEXT("escape_preview.jpg")));
	}

	TEST_F(PanoTilerUntrustedLibrary, ALibraryPreviewThatCannotBeCopiedSendsTheCallToTheEngineTiler)
	{
		const FString RootPreview = ExportDir / (FString(FakeHash) + TEXT("_preview.jpg"));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(RootPreview / TEXT("keep.txt"))));
		FHostLogCapture Log;
		const FOstraTileResult Result = Tile("");
		ExpectEngineResult(Result, "copy");
		EXPECT_TRUE(Log.HasMessage(
		    FString::Printf(TEXT("Ostra Tiler: failed to copy thumbnail '%s' → '%s', falling back to the Unreal tiler"),
		                    *(NodeDir / (FString(FakeHash) + TEXT("_preview.jpg"))), *RootPreview)));
	}

	TEST_F(PanoTilerUntrustedLibrary, OutputThatPassesTheChecksIsTakenUnexamined)
	{
		const FOstraTileResult Result = Tile("");
		ASSERT_TRUE(Result.bSuccess);
		EXPECT_EQ(Result.TileHash, FakeHash);
		EXPECT_EQ(Result.Files.Num(), 35);
		EXPECT_EQ(FPaths::GetPath(Result.Files[0]), NodeDir / TEXT("512"));
		EXPECT_EQ(Result.FirstTileBytes, 11);
		EXPECT_EQ(Result.TotalBytes, 32 * 11);
	}
} // namespace
