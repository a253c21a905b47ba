// The output pass over a marker folder: which render is the beauty image, which files take its hash name,
// what stays as it is, and that nothing is moved from or to outside the folder. Also the folder name a
// marker's name becomes.

#include "Capture/Rendering/OstraRenderManager.h"
#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "RenderTestSupport.h"

#include <unistd.h>

namespace
{
	using namespace OstraRenderTest;

	// A file that a case writes before the pass runs. AgeSeconds moves its timestamp back by that
	// many seconds, so 10 is newer than 100, and 0 means now.
	struct FFile
	{
		FString Name;
		const TCHAR* Content;
		int32 AgeSeconds = 0;
	};

	struct FCase
	{
		const char* What;
		EOstraExportFormat Format;
		TArray<FFile> Files;
		/** The file whose content names the outputs, or null when nothing is renamed. */
		const TCHAR* HashedFile;
		/** The folder afterwards; "#" stands for the hash. */
		TArray<FString> Expected;
		// A substring that must appear in the log. Null means no warning is checked for, not that
		// none was logged.
		const TCHAR* Warning;
	};

	class RenameOutputsTest : public RenderTest
	{
	};

	TEST_F(RenameOutputsTest, TheBeautyImageNamesTheOutputsOfItsFolder)
	{
		// Sixty-four hex characters is the length of a SHA-256 digest. A file already named
		// <hash>_equirect.exr counts as settled output, and the pass leaves it alone.
		const FString OldHash = FString::ChrN(64, TEXT('a'));
		// In these cases depth_tmp.jpg becomes #_depth.jpg, cryptomatte_tmp.exr becomes
		// #_cryptomatte.exr, and the beauty file becomes #_equirect.exr. manifest.json is never
		// renamed. A PNG that names the outputs keeps its own name.
		const FCase Cases[] = {
		    {"an EXR render with both passes",
		     EOstraExportFormat::Exr,
		     {{TEXT("Pano.0000.exr"), TEXT("beauty")},
		      {TEXT("depth_tmp.jpg"), TEXT("d")},
		      {TEXT("cryptomatte_tmp.exr"), TEXT("c")},
		      {TEXT("manifest.json"), TEXT("{}")}},
		     TEXT("Pano.0000.exr"),
		     {TEXT("#_cryptomatte.exr"), TEXT("#_depth.jpg"), TEXT("#_equirect.exr"), TEXT("manifest.json")},
		     nullptr},
		    {"the newest of two EXRs, an older hash-named one left alone",
		     EOstraExportFormat::Ktx2,
		     {{TEXT("Old.exr"), TEXT("old"), 100},
		      {TEXT("New.exr"), TEXT("new"), 10},
		      {OldHash + TEXT("_equirect.exr"), TEXT("older")}},
		     TEXT("New.exr"),
		     {TEXT("#_equirect.exr"), OldHash + TEXT("_equirect.exr"), TEXT("Old.exr")},
		     nullptr},
		    {"JPG format with an EXR and a PNG: the EXR names everything, the PNG stays",
		     EOstraExportFormat::Jpg,
		     {{TEXT("Pano.exr"), TEXT("beauty")}, {TEXT("Pano.png"), TEXT("png")}, {TEXT("depth_tmp.jpg"), TEXT("d")}},
		     TEXT("Pano.exr"),
		     {TEXT("#_depth.jpg"), TEXT("#_equirect.exr"), TEXT("Pano.png")},
		     nullptr},
		    {"JPG format with PNGs only: the FinalImage one names the passes",
		     EOstraExportFormat::Jpg,
		     {{TEXT("A.png"), TEXT("a")},
		      {TEXT("Pano.FinalImage.png"), TEXT("final")},
		      {TEXT("cryptomatte_tmp.exr"), TEXT("c")}},
		     TEXT("Pano.FinalImage.png"),
		     {TEXT("#_cryptomatte.exr"), TEXT("A.png"), TEXT("Pano.FinalImage.png")},
		     TEXT("Jpg tiling will fall back to the PNG")},
		    {"a skipped marker: passes only",
		     EOstraExportFormat::Exr,
		     {{TEXT("cryptomatte_tmp.exr"), TEXT("c")}, {TEXT("manifest.json"), TEXT("{}")}},
		     nullptr,
		     {TEXT("cryptomatte_tmp.exr"), TEXT("manifest.json")},
		     TEXT("cannot hash/rename outputs")},
		    {"JPG format without any render",
		     EOstraExportFormat::Jpg,
		     {{TEXT("depth_tmp.jpg"), TEXT("d")}},
		     nullptr,
		     {TEXT("depth_tmp.jpg")},
		     TEXT("depth/objectid not renamed")},
		};
		// Each case gets its own folder, so files from one case cannot be picked up by the next.
		int32 Index = 0;
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.What);
			const FString Folder = MakeFolder(FString::Printf(TEXT("Case%d"), Index++));
			for (const FFile& File : Case.Files)
			{
				const FString Path = FPaths::Combine(Folder, File.Name);
				WriteFile(Path, File.Content);
				// Timestamps are set after writing because the newest EXR is the one chosen, as
				// the second case (New.exr, 10 seconds old, against Old.exr, 100 seconds old)
				// shows.
				IFileManager::Get().SetTimeStamp(*Path, FDateTime::UtcNow() - FTimespan::FromSeconds(File.AgeSeconds));
			}
			// The hash is taken from the file's content before the pass runs. Cases with no hashed
			// file get an empty hash, and their expected names contain no "#".
			const FString Hash = Case.HashedFile ? Sha256Hex(FPaths::Combine(Folder, Case.HashedFile)) : FString();
			FHostLogCapture Log;
			FOstraRenderManager::RenameRenderOutputs(Folder, TEXT("Marker"), Case.Format);
			TArray<FString> Expected;
			for (const FString& Name : Case.Expected)
			{
				// Every "#" becomes the 64-character hash, so "#_depth.jpg" becomes
				// "<hash>_depth.jpg".
				Expected.Add(Name.Replace(TEXT("#"), *Hash));
			}
			// The cases list names in any order. Sorting gives the order that the comparison with
			// ListFiles expects.
			Expected.Sort();
			EXPECT_EQ(ListFiles(Folder), Expected);
			if (Case.HashedFile)
			{
				// The tile hash line must match exactly, including its two spaces and the marker
				// name in quotes.
				EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("Ostra tileHash=%s  marker='Marker'"), *Hash)));
			}
			if (Case.Warning)
			{
				EXPECT_TRUE(Log.ContainsMessage(Case.Warning));
			}
		}
	}

	// A beauty EXR one folder down, under Layer/, is still found. Running the pass a second time
	// over the settled names leaves the folder exactly as it was.
	TEST_F(RenameOutputsTest, ARenderInASubfolderIsFoundAndARerunChangesNothing)
	{
		const FString Folder = MakeFolder(TEXT("Nested"));
		WriteFile(FPaths::Combine(Folder, TEXT("Layer/Pano.0000.exr")), TEXT("beauty"));
		WriteFile(FPaths::Combine(Folder, TEXT("depth_tmp.jpg")), TEXT("d"));
		const FString Hash = Sha256Hex(FPaths::Combine(Folder, TEXT("Layer/Pano.0000.exr")));
		FOstraRenderManager::RenameRenderOutputs(Folder, TEXT("Nested"), EOstraExportFormat::Exr);
		const TArray<FString> Settled{Hash + TEXT("_depth.jpg"), Hash + TEXT("_equirect.exr")};
		EXPECT_EQ(ListFiles(Folder), Settled);
		FOstraRenderManager::RenameRenderOutputs(Folder, TEXT("Nested"), EOstraExportFormat::Exr);
		EXPECT_EQ(ListFiles(Folder), Settled);
	}

	// The folder holds only a symlink, named like a render, that points to a file outside it.
	TEST_F(RenameOutputsTest, ARenderLinkedFromOutsideTheFolderIsNeverMoved)
	{
		const FString Folder = MakeFolder(TEXT("Linked"));
		const FString Outside = FPaths::Combine(Root, TEXT("Elsewhere/secret.exr"));
		WriteFile(Outside, TEXT("not a render"));
		// symlink comes from unistd.h, so this test needs a POSIX host. A nonzero result stops the
		// test before the pass runs.
		ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*FPaths::Combine(Folder, TEXT("Pano.exr")))), 0);
		FHostLogCapture Log;
		FOstraRenderManager::RenameRenderOutputs(Folder, TEXT("Linked"), EOstraExportFormat::Exr);
		// The target outside the folder must survive, and the link must keep its name. The pass
		// instead logs that the equirect rename failed.
		EXPECT_TRUE(FPaths::FileExists(Outside));
		EXPECT_EQ(ListFiles(Folder), TArray<FString>{TEXT("Pano.exr")});
		EXPECT_TRUE(Log.ContainsMessage(TEXT("Ostra equirect EXR: rename failed")));
	}

	// "." and ".." become all underscores, and the empty name becomes "_". Slashes, backslashes,
	// the colon, control characters and each of ?*<>|" become "_". Dots inside a longer name stay,
	// so "../../etc" becomes ".._.._etc", and non-ASCII letters are kept.
	TEST(MarkerFolderName, EveryNameBecomesOneFolderBelowTheCaptures)
	{
		struct FNameCase
		{
			const TCHAR* Name;
			const TCHAR* Folder;
		};
		const FNameCase Cases[] = {
		    {TEXT("Lobby East"), TEXT("Lobby East")},
		    {TEXT("Grid_01.Mark_3"), TEXT("Grid_01.Mark_3")},
		    {TEXT(".."), TEXT("__")},
		    {TEXT("."), TEXT("_")},
		    {TEXT(""), TEXT("_")},
		    {TEXT("../../etc"), TEXT(".._.._etc")},
		    {TEXT("C:\\Windows"), TEXT("C__Windows")},
		    {TEXT("a/b"), TEXT("a_b")},
		    {TEXT("tab\there\n"), TEXT("tab_here_")},
		    {TEXT("what?*<>|\""), TEXT("what______")},
		    {TEXT("Süd"), TEXT("Süd")},
		};
		for (const FNameCase& Case : Cases)
		{
			EXPECT_EQ(FOstraSafePaths::SafePathComponent(Case.Name), Case.Folder) << TCHAR_TO_UTF8(Case.Name);
			const FString Folder = FOstraRenderManager::MarkerOutputFolder(Case.Name);
			// Each marker folder must lie strictly below the captures root, and its last component
			// must be the cleaned name. No name can reach or become the root itself.
			EXPECT_TRUE(FOstraSafePaths::IsStrictlyBelow(FOstraRenderManager::CapturesRoot(), Folder));
			EXPECT_EQ(FPaths::GetCleanFilename(Folder), Case.Folder);
		}
	}
} // namespace
