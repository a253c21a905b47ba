// A note's panorama on the scripted transport: the manifest (fetched once per version), the node's
// preview with its fallback, and the download of the node's 32 tiles into a local folder.

#include "Misc/FileHelper.h"
#include "NotesTestSupport.h"

#include <unistd.h>

using namespace OstraNotesTest;

namespace
{
	const FString Storage = TEXT("https://review.ostra.example/storage/");

	FString Manifest(const FString& TileHash,
	                 const FString& CaptureAndExport =
	                     TEXT("\"capture\": {\"tileSize\": 512}, \"export\": {\"tileFormat\": \"ktx\"}, "))
	{
		return FString::Printf(TEXT("{%s\"grids\": [{\"name\": \"grid_0\", \"path\": \"grid_0\", \"nodes\": [") TEXT(
		                           "{\"indice\": {\"u\": 0, \"v\": 1, \"w\": 0}, \"position\": {\"x\": 0, \"y\": 0, ")
		                           TEXT("\"z\": 0}, \"tileHash\": \"%s\"}]}]}"),
		                       *CaptureAndExport, *TileHash);
	}

	class PanoramaTest : public NotesTest
	{
	protected:
		void StartWithAsset()
		{
			StartSignedIn();
			Subsystem->ActiveAsset = MakeAsset(TEXT("A"), TEXT("environment"));
		}

		/** Answers the versions list with one version V<Number> whose manifest is "env.json". */
		void AnswerVersions(int32 Index, int32 Number = 2)
		{
			Answer(Index, 200,
			       Page({VersionJson(FString::Printf(TEXT("V%d"), Number), Number, TEXT(""), TEXT("env.json"))}));
		}

		void Fetch(int32 Version = 2)
		{
			FOstraNote Note;
			Note.Id = TEXT("N");
			Note.NodeId = TEXT("grid_0[0,1,0]");
			Note.AssetVersion = Version;
			Note.RawJson = TEXT("{\"meta_data\": {\"groupId\": \"grid_0\"}}");
			Subsystem->FetchNotePanoramaAsync(Note,
			                                  [this](bool bOk, FOstraNotePanorama In)
			                                  {
				                                  ++Calls;
				                                  bResult = bOk;
				                                  Panorama = MoveTemp(In);
			                                  });
		}

		FString UrlOf(int32 Index) { return Recorded(Index).URL; }

		int32 Calls = 0;
		bool bResult = false;
		FOstraNotePanorama Panorama;
	};

	TEST_F(PanoramaTest, TheNodesPreviewAndTileFolderComeFromTheManifestWhichIsFetchedOncePerVersion)
	{
		StartWithAsset();
		const int32 First = FHostHttp::GetNumRecordedRequests();
		Fetch();
		AnswerVersions(First);
		EXPECT_EQ(UrlOf(First + 1), Storage + TEXT("O/P/A/V2/env.json"));
		AnswerBytes(First + 1, 200, Bytes(TCHAR_TO_UTF8(*Manifest(TEXT("h1")))), TEXT("application/octet-stream"));
		EXPECT_EQ(UrlOf(First + 2), Storage + TEXT("O/P/A/V2/grid_0/0_1_0/h1_node.jpg"));
		AnswerBytes(First + 2, 200, Bytes("jpeg"), TEXT("image/jpeg"));
		EXPECT_EQ(Calls, 1);
		ASSERT_TRUE(bResult);
		EXPECT_EQ(Panorama.ImageBytes, Bytes("jpeg"));
		EXPECT_EQ(Panorama.TileBase, TEXT("O/P/A/V2/grid_0/0_1_0"));
		EXPECT_EQ(Panorama.TileHash, TEXT("h1"));
		EXPECT_EQ(Panorama.TileSize, 512);
		EXPECT_EQ(Panorama.TileFormat, TEXT("ktx"));

		// Again for the same version: the versions list is asked for again, the manifest is not.
		Fetch();
		AnswerVersions(First + 3);
		EXPECT_EQ(UrlOf(First + 4), Storage + TEXT("O/P/A/V2/grid_0/0_1_0/h1_node.jpg"));
		AnswerBytes(First + 4, 200, Bytes("jpeg"), TEXT("image/jpeg"));
		EXPECT_EQ(Calls, 2);
		EXPECT_TRUE(bResult);
	}

	TEST_F(PanoramaTest, PreviewFallsBackToTheHashsPreviewOnlyWhenTheNodeHasAHash)
	{
		struct FCase
		{
			const TCHAR* Hash;
			int32 FirstCode;
			const TCHAR* FirstPath;
			int32 FallbackCode; // 0: no fallback request
			bool bExpectOk;
		};
		const FCase Cases[] = {
		    {TEXT("h1"), 404, TEXT("h1_node.jpg"), 200, true},
		    {TEXT("h2"), 200, TEXT("h2_node.jpg"), 500, false}, // an empty first answer counts as missing
		    {TEXT(""), 200, TEXT("preview.jpg"), 0, true},
		    {TEXT(""), 404, TEXT("preview.jpg"), 0, false},
		};
		StartWithAsset();
		int32 Number = 1;
		for (const FCase& Case : Cases)
		{
			Calls = 0;
			const int32 First = FHostHttp::GetNumRecordedRequests();
			Fetch(Number);
			AnswerVersions(First, Number);
			AnswerBytes(First + 1, 200, Bytes(TCHAR_TO_UTF8(*Manifest(Case.Hash))), TEXT("text/plain"));
			const FString Folder = FString::Printf(TEXT("O/P/A/V%d/grid_0/0_1_0/"), Number);
			EXPECT_EQ(UrlOf(First + 2), Storage + Folder + Case.FirstPath);
			const bool bEmptyFirst = Case.FirstCode == 200 && Case.FallbackCode != 0;
			AnswerBytes(First + 2, Case.FirstCode, bEmptyFirst ? TArray<uint8>() : Bytes("node"), TEXT("image/jpeg"));
			if (Case.FallbackCode != 0)
			{
				ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), First + 4);
				EXPECT_EQ(UrlOf(First + 3), Storage + Folder + Case.Hash + TEXT("_preview.jpg"));
				AnswerBytes(First + 3, Case.FallbackCode, Bytes("fallback"), TEXT("image/jpeg"));
			}
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + (Case.FallbackCode != 0 ? 4 : 3));
			EXPECT_EQ(Calls, 1);
			EXPECT_EQ(bResult, Case.bExpectOk) << Case.Hash << Case.FirstCode;
			EXPECT_EQ(Panorama.ImageBytes.IsEmpty(), !Case.bExpectOk);
			++Number;
		}
	}

	TEST_F(PanoramaTest, AManifestWithoutCaptureOrExportStillGivesThePreview)
	{
		StartWithAsset();
		const int32 First = FHostHttp::GetNumRecordedRequests();
		Fetch();
		AnswerVersions(First);
		AnswerBytes(First + 1, 200, Bytes(TCHAR_TO_UTF8(*Manifest(TEXT("h"), TEXT("")))), TEXT("text/plain"));
		AnswerBytes(First + 2, 200, Bytes("node"), TEXT("image/jpeg"));
		EXPECT_TRUE(bResult);
		EXPECT_EQ(Panorama.TileSize, 0);
		EXPECT_TRUE(Panorama.TileFormat.IsEmpty());

		bool bTiles = true;
		Subsystem->DownloadPanoramaTilesAsync(Panorama, FPaths::Combine(Root, TEXT("Tiles")),
		                                      [&](bool bOk) { bTiles = bOk; });
		EXPECT_FALSE(bTiles);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 3);
	}

	TEST_F(PanoramaTest, FailuresBeforeTheNodeGiveAnEmptyPanorama)
	{
		StartWithAsset();
		FHostLogCapture Log;
		struct FCase
		{
			const TCHAR* Name;
			int32 VersionsCode;
			FString Versions;
			int32 ManifestCode; // 0: no manifest request
			const char* ManifestBody;
			const TCHAR* Warning;
		};
		const FCase Cases[] = {
		    {TEXT("versions failed"), 500, TEXT("{}"), 0, "",
		     TEXT("OstraPano: no complete version with a manifest — cannot resolve panorama.")},
		    {TEXT("no manifest"), 200, Page({VersionJson(TEXT("V1"), 1, TEXT("x.jpg"))}), 0, "",
		     TEXT("OstraPano: no complete version with a manifest — cannot resolve panorama.")},
		    {TEXT("manifest missing"), 200, Page({VersionJson(TEXT("V7"), 7, TEXT(""), TEXT("env.json"))}), 404, "",
		     TEXT("OstraPano: manifest fetch ok=0 bytes=0")},
		    {TEXT("manifest not JSON"), 200, Page({VersionJson(TEXT("V8"), 8, TEXT(""), TEXT("env.json"))}), 200,
		     "not json", TEXT("OstraPano: manifest fetch ok=1 bytes=8")},
		    {TEXT("hash names a folder"), 200, Page({VersionJson(TEXT("V9"), 9, TEXT(""), TEXT("env.json"))}), 200,
		     "{\"grids\": [{\"nodes\": [{\"position\": {}, \"tileHash\": \"../../x\"}]}]}",
		     TEXT("OstraPano: refused the tile hash of note 'N'.")},
		};
		for (const FCase& Case : Cases)
		{
			Log.Clear();
			Calls = 0;
			const int32 First = FHostHttp::GetNumRecordedRequests();
			Fetch();
			Answer(First, Case.VersionsCode, Case.Versions);
			if (Case.ManifestCode != 0)
			{
				AnswerBytes(First + 1, Case.ManifestCode, Bytes(Case.ManifestBody), TEXT("text/plain"));
			}
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + (Case.ManifestCode != 0 ? 2 : 1)) << Case.Name;
			EXPECT_EQ(Calls, 1) << Case.Name;
			EXPECT_FALSE(bResult) << Case.Name;
			EXPECT_TRUE(Panorama.TileBase.IsEmpty() && Panorama.ImageBytes.IsEmpty()) << Case.Name;
			EXPECT_TRUE(Log.HasMessage(Case.Warning)) << Case.Name;
		}

		Subsystem->ActiveAsset = FOstraAsset();
		Calls = 0;
		const int32 Before = FHostHttp::GetNumRecordedRequests();
		Fetch();
		EXPECT_EQ(Calls, 1);
		EXPECT_FALSE(bResult);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), Before);
		EXPECT_TRUE(Log.HasMessage(TEXT("OstraPano: no active asset.")));
	}

	class TileDownloadTest : public PanoramaTest
	{
	protected:
		void SetUp() override
		{
			PanoramaTest::SetUp();
			Folder = FPaths::Combine(Root, TEXT("Preview"), TEXT("tiles"));
			Tiles.TileBase = TEXT("O/P/A/V/grid_0/0_1_0");
			Tiles.TileHash = TEXT("h");
			Tiles.TileSize = 256;
			Tiles.TileFormat = TEXT("jpg");
		}

		/** Answers every tile request with its own name as the body, except the names in Failing (404). */
		void ServeTiles(const TArray<FString>& Failing = {})
		{
			FHostHttp::SetScript(
			    [Failing](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
			    {
				    const FString Name = FPaths::GetCleanFilename(Request.URL);
				    Reply = Failing.Contains(Name) ? FHostHttpScriptedReply::Text(404, TEXT("gone"))
				                                   : FHostHttpScriptedReply::Text(200, Name, TEXT("image/jpeg"));
				    return true;
			    });
		}

		/** Starts the download; counts callbacks. */
		void Download()
		{
			Subsystem->DownloadPanoramaTilesAsync(Tiles, Folder,
			                                      [this](bool bOk)
			                                      {
				                                      ++TileCalls;
				                                      bTilesOk = bOk;
			                                      });
		}

		bool WaitForTiles(int32 Calls)
		{
			return FHostLoop::PumpUntil([&] { return TileCalls >= Calls; }, 10.0);
		}

		TArray<FString> FilesInFolder() const
		{
			TArray<FString> Found;
			IFileManager::Get().FindFiles(Found, *FPaths::Combine(Folder, TEXT("*")), true, false);
			return Found;
		}

		FString Folder;
		FOstraNotePanorama Tiles;
		int32 TileCalls = 0;
		bool bTilesOk = false;
	};

	TEST_F(TileDownloadTest, All32TilesAreAskedForAtOnceWrittenInPlaceAndReusedWithAHash)
	{
		StartSignedIn();
		const int32 First = FHostHttp::GetNumRecordedRequests();
		Download();
		// Every request is out before any answer arrives.
		ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), First + 32);
		EXPECT_EQ(UrlOf(First), Storage + TEXT("O/P/A/V/grid_0/0_1_0/256/h_0_0.jpg"));
		EXPECT_EQ(UrlOf(First + 31), Storage + TEXT("O/P/A/V/grid_0/0_1_0/256/h_7_3.jpg"));
		EXPECT_EQ(TileCalls, 0);
		for (int32 Index = First; Index < First + 32; ++Index)
		{
			ASSERT_TRUE(FHostHttp::Reply(
			    Index, FHostHttpScriptedReply::Text(200, FPaths::GetCleanFilename(UrlOf(Index)), TEXT("image/jpeg"))));
		}
		ASSERT_TRUE(WaitForTiles(1));
		EXPECT_EQ(TileCalls, 1);
		EXPECT_TRUE(bTilesOk);
		const TArray<FString> Files = FilesInFolder();
		EXPECT_EQ(Files.Num(), 32);
		FString Content;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Content, *FPaths::Combine(Folder, TEXT("h_5_2.jpg"))));
		EXPECT_EQ(Content, TEXT("h_5_2.jpg"));
		EXPECT_FALSE(Files.ContainsByPredicate([](const FString& Name) { return Name.EndsWith(TEXT(".part")); }));

		// With a hash the folder is a cache: nothing is asked and the answer comes before returning.
		Download();
		EXPECT_EQ(TileCalls, 2);
		EXPECT_TRUE(bTilesOk);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 32);

		// Without a hash every call fetches and replaces all 32.
		Tiles.TileHash.Reset();
		ServeTiles();
		Download();
		ASSERT_TRUE(WaitForTiles(3));
		EXPECT_TRUE(bTilesOk);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 64);
		Download();
		ASSERT_TRUE(WaitForTiles(4));
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First + 96);
		EXPECT_EQ(FilesInFolder().Num(), 64);
	}

	TEST_F(TileDownloadTest, OneFailedTileLeavesTheOthersAndAnswersFalseOnceAtTheEnd)
	{
		StartSignedIn();
		FHostLogCapture Log;
		ServeTiles({TEXT("h_3_1.jpg")});
		Download();
		ASSERT_TRUE(WaitForTiles(1));
		FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 5.0);
		EXPECT_EQ(TileCalls, 1);
		EXPECT_FALSE(bTilesOk);
		EXPECT_EQ(FilesInFolder().Num(), 31);
		EXPECT_TRUE(Log.HasMessage(TEXT("OstraPano: tile 'h_3_1.jpg' failed to download")));

		// A tile whose place is taken by a folder cannot be moved in: its ".part" stays, under its own name.
		IFileManager::Get().MakeDirectory(*FPaths::Combine(Folder, TEXT("h_3_1.jpg")), true);
		ServeTiles();
		Download();
		ASSERT_TRUE(WaitForTiles(2));
		EXPECT_FALSE(bTilesOk);
		EXPECT_TRUE(Log.HasMessage(FString::Printf(TEXT("OstraPano: tile '%s' failed to write"),
		                                           *FPaths::Combine(Folder, TEXT("h_3_1.jpg")))));
		EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, TEXT("h_3_1.jpg.part"))));
	}

	TEST_F(TileDownloadTest, APartFileThatIsALinkIsReplacedNotWrittenThrough)
	{
		StartSignedIn();
		const FString Outside = FPaths::Combine(Root, TEXT("outside.txt"));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("keep me"), *Outside));
		IFileManager::Get().MakeDirectory(*Folder, true);
		const FString Part = FPaths::Combine(Folder, TEXT("h_2_1.jpg.part"));
		ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*Part)), 0);

		ServeTiles();
		Download();
		ASSERT_TRUE(WaitForTiles(1));
		EXPECT_TRUE(bTilesOk);
		FString Content;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Content, *Outside));
		EXPECT_EQ(Content, TEXT("keep me"));
		ASSERT_TRUE(FFileHelper::LoadFileToString(Content, *FPaths::Combine(Folder, TEXT("h_2_1.jpg"))));
		EXPECT_EQ(Content, TEXT("h_2_1.jpg"));
		EXPECT_FALSE(FPaths::FileExists(Part));
	}

	TEST_F(TileDownloadTest, UnusableOrUnsafeTileSourcesFailAtOnceWithoutARequest)
	{
		StartSignedIn();
		struct FCase
		{
			int32 Size;
			const TCHAR* Hash;
			const TCHAR* Format;
		};
		const FCase Cases[] = {
		    {0, TEXT("h"), TEXT("jpg")},      {256, TEXT("h"), TEXT("")},    {256, TEXT("../up"), TEXT("jpg")},
		    {256, TEXT("a\\b"), TEXT("exr")}, {256, TEXT("h"), TEXT("png")}, {256, TEXT("h"), TEXT("jpg/../../x")},
		};
		const int32 First = FHostHttp::GetNumRecordedRequests();
		for (const FCase& Case : Cases)
		{
			Tiles.TileSize = Case.Size;
			Tiles.TileHash = Case.Hash;
			Tiles.TileFormat = Case.Format;
			const int32 Before = TileCalls;
			Download();
			EXPECT_EQ(TileCalls, Before + 1) << Case.Hash << Case.Format;
			EXPECT_FALSE(bTilesOk);
		}
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), First);
		EXPECT_FALSE(FPaths::DirectoryExists(FPaths::GetPath(Folder)));
	}
} // namespace
