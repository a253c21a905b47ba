// The run of the ktx tool behind KTX2 tiles, with a fake tool: its arguments reach it as a vector,
// its exit codes and a missing output fail the tile, and a missing tool fails every tile.

#include "TilerTestSupport.h"

#include "Capture/Processing/OstraToolCommandLine.h"
#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
	using namespace TilerTest;

	class PanoTilerKtxTool : public ::testing::Test
	{
	protected:
		FScratchDir Scratch;
		// Blanks in every folder and in the hash: the tool must still get each path as one argument.
		FString RenderDir = Scratch / TEXT("render out");
		FString ExportDir = Scratch / TEXT("export dir");
		FString NodeDir = ExportDir / TEXT("grid_0") / TEXT("0_0_0");
		FString TileDir = NodeDir / TEXT("8");

		void SetUp() override
		{
			ASSERT_TRUE(WriteExr(RenderDir / TEXT("my scene_equirect.exr"), MakeFloatPanorama(64, 32)));
		}
		void TearDown() override { UseRealKtxTool(); }

		FOstraTileResult Tile()
		{
			return FOstraPanoTiler::TileRenderOutput(RenderDir, ExportDir, TEXT("grid_0"), TEXT("0_0_0"),
			                                         EOstraExportFormat::Ktx2);
		}

		int32 CountFiles(const TCHAR* Extension) const
		{
			TArray<FString> Names;
			IFileManager::Get().FindFiles(Names, *TileDir, Extension);
			return Names.Num();
		}
	};

	TEST_F(PanoTilerKtxTool, TheToolGetsItsArgumentVectorInItsOwnFolderAndAnOldOutputIsGoneFirst)
	{
		UseFakeKtxTool("out=\"${11}\"\n"
		               "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.args\"\n"
		               "[ -e \"$out\" ] && echo yes > \"$out.preexisting\"\n"
		               "cp \"${10}\" \"$out\"");
		// A read-only tile from an earlier run must not reach the tool.
		const FString Old = TileDir / TEXT("my scene_0_0.ktx2");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("old"), *Old));
		ASSERT_TRUE(IFileManager::Get().SetReadOnly(*Old, true));

		const FOstraTileResult Result = Tile();
		ASSERT_TRUE(Result.bSuccess);
		EXPECT_EQ(Result.TileHash, TEXT("my scene"));
		EXPECT_EQ(FileNames(Result.Files).Num(), 35);
		for (int32 Y = 0; Y < 4; ++Y)
		{
			for (int32 X = 0; X < 8; ++X)
			{
				const FString Stem = TileDir / FString::Printf(TEXT("my scene_%d_%d"), X, Y);
				TArray<FString> Lines;
				ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *(Stem + TEXT(".ktx2.args"))));
				const TArray<FString> Expected = {FPaths::GetPath(KtxToolPath()),
				                                  TEXT("create"),
				                                  TEXT("--format"),
				                                  TEXT("R16G16B16_SFLOAT"),
				                                  TEXT("--assign-tf"),
				                                  TEXT("linear"),
				                                  TEXT("--zstd"),
				                                  TEXT("18"),
				                                  TEXT("--encode"),
				                                  TEXT("uastc-hdr-4x4"),
				                                  Stem + TEXT(".exr"),
				                                  Stem + TEXT(".ktx2")};
				EXPECT_EQ(Lines, Expected);
				EXPECT_FALSE(FPaths::FileExists(Stem + TEXT(".ktx2.preexisting")));
			}
		}
		// The intermediate EXR of every tile stays, unlisted.
		EXPECT_EQ(CountFiles(TEXT("exr")), 32);
		for (const FString& File : Result.Files)
		{
			EXPECT_FALSE(File.EndsWith(TEXT(".exr")));
		}
	}

	TEST_F(PanoTilerKtxTool, EveryToolFailureFailsItsTileWithItsOwnMessage)
	{
		struct FCase
		{
			const char* Name;
			const char* Script; // null: no tool at all
			bool bExecutable;
			const TCHAR* Error; // per tile, with the tool path or the tile's KTX2 path; null: none
			bool bErrorNamesTile;
		};
		const FCase Cases[] = {
		    {"exit code", "echo '  half done  '\necho '  cannot read input  ' >&2\nexit 3", true,
		     TEXT("Ostra KTX: ktx create failed (code 3) for '%s'\n  stdout: half done\n  stderr: cannot read input"),
		     true},
		    {"killed", "kill -9 $$", true,
		     TEXT("Ostra KTX: ktx create failed (code 137) for '%s'\n  stdout: \n  stderr: "), true},
		    {"no output", "exit 0", true, nullptr, false},
		    {"not runnable", "exit 0", false, TEXT("Ostra KTX: failed to launch '%s'"), false},
		    {"missing", nullptr, true, TEXT("Ostra KTX: ktx.exe not found at '%s'"), false},
		};
		for (const FCase& Case : Cases)
		{
			IFileManager::Get().DeleteDirectory(*ExportDir, false, true);
			if (Case.Script)
			{
				UseFakeKtxTool(Case.Script, Case.bExecutable);
			}
			else
			{
				RemoveKtxTool();
			}
			FHostLogCapture Log;
			const FOstraTileResult Result = Tile();
			EXPECT_FALSE(Result.bSuccess) << Case.Name;
			EXPECT_TRUE(Result.Files.IsEmpty()) << Case.Name;
			EXPECT_EQ(CountFiles(TEXT("ktx2")), 0) << Case.Name;
			EXPECT_EQ(CountFiles(TEXT("exr")), 32) << Case.Name << ": the intermediate tiles stay";
			const TArray<FString> Errors = Log.GetMessages(nullptr, ELogVerbosity::Error);
			if (!Case.Error)
			{
				EXPECT_TRUE(Errors.IsEmpty()) << Case.Name;
				continue;
			}
			ASSERT_EQ(Errors.Num(), 32) << Case.Name;
			if (Case.bErrorNamesTile)
			{
				EXPECT_TRUE(
				    Errors.Contains(FString(Case.Error).Replace(TEXT("%s"), *(TileDir / TEXT("my scene_6_1.ktx2")))))
				    << Case.Name << ": " << TCHAR_TO_UTF8(*Errors[0]);
			}
			else
			{
				EXPECT_EQ(Errors[0], FString(Case.Error).Replace(TEXT("%s"), *KtxToolPath())) << Case.Name;
			}
		}
	}

	TEST(OstraToolCommandLine, ArgumentsSplitBackExactlyOrAreRefused)
	{
		struct FCase
		{
			TArray<FString> Arguments;
			const TCHAR* Params; // null: refused
		};
		const FCase Cases[] = {
		    {{TEXT("create"), TEXT("--zstd"), TEXT("18")}, TEXT("create --zstd 18")},
		    {{TEXT("/tmp/a b/in.exr"), TEXT("C:/x/out.ktx2")}, TEXT("\"/tmp/a b/in.exr\" \"C:/x/out.ktx2\"")},
		    {{TEXT("")}, TEXT("\"\"")},
		    {{TEXT("a;b|c&d$(e)`f`")}, TEXT("\"a;b|c&d$(e)`f`\"")},
		    {{TEXT("in\".exr")}, nullptr},
		    {{TEXT("two\nlines")}, nullptr},
		    {{TEXT("C:\\tiles\\")}, nullptr},
		};
		for (const FCase& Case : Cases)
		{
			FString Params = TEXT("untouched");
			const bool bJoined = FOstraToolCommandLine::Join(Case.Arguments, Params);
			EXPECT_EQ(bJoined, Case.Params != nullptr) << TCHAR_TO_UTF8(*Case.Arguments[0]);
			EXPECT_EQ(Params, Case.Params ? Case.Params : TEXT("untouched"));
		}
	}
} // namespace
