// Review notes end to end against the local review service started as its own process: the notes of
// a seeded panorama asset with their replies, a reply and a status change, a thumbnail, a note's image
// and GLB, and a panorama's preview with its 32 tiles in the preview cache.

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "NotesTestSupport.h"
#include "Notes/OstraViewerSidecar.h"
#include "Process/ReviewServiceProcess.h"

using namespace OstraSubsystemTest;

namespace
{
	bool StartsWith(const TArray<uint8>& Bytes, const std::string& Magic)
	{
		return Bytes.Num() >= int32(Magic.size()) &&
		       std::equal(Magic.begin(), Magic.end(), reinterpret_cast<const char*>(Bytes.GetData()));
	}

	class NotesEndToEndTest : public SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			FHostHttp::UseRealTransport();
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")))));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
		}

		void TearDown() override
		{
			FHostEditor::Shutdown();
			Service.Stop();
			SubsystemTest::TearDown();
		}

		/** A control request with a JSON body; the reply's body. */
		std::string Control(const std::string& Verb, const std::string& Path, const std::string& Body)
		{
			return ServiceControl(Service.GetPort(), Verb, Path, Body);
		}

		/** Runs an asynchronous call and pumps until its callback ran; its value and success. */

		bool AwaitChange(TFunction<void(TFunction<void(bool)>)> Call)
		{
			bool bDone = false, bResult = false;
			int32 NotesEvents = 0;
			const FDelegateHandle Handle = Subsystem->OnNotesChanged.AddLambda([&] { ++NotesEvents; });
			Call(
			    [&](bool bOk)
			    {
				    bDone = true;
				    bResult = bOk;
			    });
			// The change is done when the refetch it starts has announced the new list.
			FHostLoop::PumpUntil([&] { return bDone && NotesEvents > 0; }, 60.0);
			Subsystem->OnNotesChanged.Remove(Handle);
			return bDone && bResult && NotesEvents == 1;
		}

		const FOstraNote* FindNote(const FString& Id) const
		{
			return Subsystem->Notes.FindByPredicate([&](const FOstraNote& Note) { return Note.Id == Id; });
		}

		OstraReview::FServiceProcess Service;
	};

	TEST_F(NotesEndToEndTest, NotesRepliesStatusFilesAndPanoramaTilesFromTheService)
	{
		ASSERT_NO_FATAL_FAILURE(StartSignedInToService(Service.GetPort()));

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

		// The notes: the lobby's own newest first, the embedded chair's, then the facade image's.
		TArray<FOstraNote> Notes;
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraNote>>(
		    [&](auto Done) { Subsystem->FetchNotesAsync(TEXT("ast-lobby"), MoveTemp(Done)); }, Notes));
		TArray<FString> Ids;
		for (const FOstraNote& Note : Notes)
		{
			Ids.Add(Note.Id);
		}
		EXPECT_EQ(Ids, (TArray<FString>{TEXT("note-lobby-sketch"), TEXT("note-lobby-light"), TEXT("note-lobby-old"),
		                                TEXT("note-chair-arm"), TEXT("note-facade-sky")}));
		ASSERT_EQ(Subsystem->Notes.Num(), 5);
		EXPECT_TRUE(Subsystem->Notes[3].bIsModelNote);
		EXPECT_EQ(Subsystem->Notes[3].SceneObjectName, TEXT("Armrest"));
		EXPECT_TRUE(Subsystem->Notes[4].bIsImageNote);
		ASSERT_EQ(Subsystem->EmbeddedModelAssets.Num(), 1);

		TArray<FOstraComment> Replies;
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraComment>>(
		    [&](auto Done) { Subsystem->FetchRepliesAsync(TEXT("note-lobby-light"), MoveTemp(Done)); }, Replies));
		ASSERT_EQ(Replies.Num(), 2);
		EXPECT_EQ(Replies[0].Body, TEXT("Agreed, 3000 K?"));

		// A reply and a status change, each brought back by the refetch they start.
		const FOstraNote Light = *FindNote(TEXT("note-lobby-light"));
		ASSERT_TRUE(
		    AwaitChange([&](auto Done) { Subsystem->AddReplyAsync(Light, TEXT("Done in the next pass."), Done); }));
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraComment>>(
		    [&](auto Done) { Subsystem->FetchRepliesAsync(TEXT("note-lobby-light"), MoveTemp(Done)); }, Replies));
		ASSERT_EQ(Replies.Num(), 3);
		EXPECT_EQ(Replies[2].Body, TEXT("Done in the next pass."));
		ASSERT_EQ(Light.Status, TEXT("open"));
		ASSERT_TRUE(AwaitChange([&](auto Done) { Subsystem->ToggleNoteStatusAsync(Light, Done); }));
		ASSERT_TRUE(FindNote(TEXT("note-lobby-light")));
		EXPECT_EQ(FindNote(TEXT("note-lobby-light"))->Status, TEXT("resolved"));

		// Files, the second time through storage's redirect to a direct address.
		for (const char* Mode : {"direct", "redirect"})
		{
			Control("PUT", "/_control/storage", std::string("{\"mode\": \"") + Mode + "\"}");
			TArray<uint8> Bytes;
			ASSERT_TRUE(FHostLoop::Await<TArray<uint8>>(
			    [&](auto Done) { Subsystem->FetchThumbnailAsync(*Lobby, MoveTemp(Done)); }, Bytes))
			    << Mode;
			EXPECT_TRUE(StartsWith(Bytes, "\xFF\xD8")) << Mode;
			ASSERT_TRUE(FHostLoop::Await<TArray<uint8>>(
			    [&](auto Done) { Subsystem->FetchNoteImageAsync(*FindNote(TEXT("note-facade-sky")), MoveTemp(Done)); },
			    Bytes))
			    << Mode;
			EXPECT_TRUE(StartsWith(Bytes, "\xFF\xD8")) << Mode;
			ASSERT_TRUE(FHostLoop::Await<TArray<uint8>>(
			    [&](auto Done)
			    { Subsystem->FetchModelNoteGlbAsync(*FindNote(TEXT("note-chair-arm")), MoveTemp(Done)); },
			    Bytes))
			    << Mode;
			EXPECT_TRUE(StartsWith(Bytes, "glTF")) << Mode;
		}

		// The panorama of the light note: its node's preview, then its 32 tiles into the preview cache.
		FOstraNotePanorama Panorama;
		ASSERT_TRUE(FHostLoop::Await<FOstraNotePanorama>(
		    [&](auto Done) { Subsystem->FetchNotePanoramaAsync(Light, MoveTemp(Done)); }, Panorama));
		EXPECT_TRUE(StartsWith(Panorama.ImageBytes, "\xFF\xD8"));
		EXPECT_EQ(Panorama.TileHash, TEXT("lobby2"));
		EXPECT_EQ(Panorama.TileBase, TEXT("org-demo/prj-harbour/ast-lobby/ver-lobby-2/grid_0/0_1_0"));
		EXPECT_EQ(Panorama.TileFormat, TEXT("jpg"));
		const TPair<const TCHAR*, std::string> Formats[] = {
		    {TEXT("jpg"), "\xFF\xD8"}, {TEXT("exr"), "\x76\x2F\x31\x01"}, {TEXT("ktx"), "\xABKTX 20\xBB"}};
		for (const TPair<const TCHAR*, std::string>& Format : Formats)
		{
			Panorama.TileFormat = Format.Key;
			const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Ostra"), TEXT("Preview"),
			                                       Panorama.TileHash + TEXT("_") + Format.Key);
			bool bDone = false, bTiles = false;
			Subsystem->DownloadPanoramaTilesAsync(Panorama, Folder,
			                                      [&](bool bOk)
			                                      {
				                                      bDone = true;
				                                      bTiles = bOk;
			                                      });
			ASSERT_TRUE(FHostLoop::PumpUntil([&] { return bDone; }, 60.0));
			EXPECT_TRUE(bTiles) << Format.Key;
			TArray<FString> Files;
			IFileManager::Get().FindFiles(Files, *FPaths::Combine(Folder, TEXT("*")), true, false);
			EXPECT_EQ(Files.Num(), 32) << Format.Key;
			for (const FString& Name : FOstraViewerSidecar::GetTileFileNames(Panorama.TileHash, Panorama.TileFormat))
			{
				TArray<uint8> Tile;
				ASSERT_TRUE(FFileHelper::LoadFileToArray(Tile, *FPaths::Combine(Folder, Name))) << *Name;
				EXPECT_TRUE(StartsWith(Tile, Format.Value)) << *Name;
			}
		}
	}
} // namespace
