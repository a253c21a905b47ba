// Previews of notes from the Notes tab: one preview per note at a time, the failure messages of each kind, a
// photo larger than a preview needs, a tab that goes away while a download runs, and the tile cache folder that a
// service's tile hash names.

#include "Core/OstraEditorSubsystem.h"
#include "Notes/OstraViewerLauncher.h"
#include "NotesTabTestSupport.h"
#include "NotesTestSupport.h"
#include "Widgets/Input/SButton.h"

using namespace OstraNotesTabTest;
using Access = FOstraNotesTabTestAccess;

namespace
{
	// Drives the Notes tab's preview buttons against a scripted HTTP layer that never answers on
	// its own. Each test replies to recorded requests by their index and then checks the status
	// lines the tab reports. SetUp installs that script and opens the tab. ClickPreview finds a
	// button by its tooltip, PngDeclaring builds a tiny PNG whose header claims any size, and
	// Opening counts the "Opening" lines. In the photo test the request at Before is the version
	// list and Before + 1 is the image download.
	class NotesTabPreviewTest : public NotesTabTest
	{
	protected:
		void SetUp() override
		{
			NotesTabTest::SetUp();
			// Every request waits for the test to answer it.
			FHostHttp::SetScript([](const FHostHttpRecordedRequest&, FHostHttpScriptedReply&) { return false; });
			Open();
		}

		/** Clicks the first preview button whose tooltip is ToolTip. */
		bool ClickPreview(const FString& ToolTip)
		{
			for (const TSharedRef<SButton>& Button : Slate->FindWidgets<SButton>())
			{
				if (Button->GetToolTipText().ToString() == ToolTip)
				{
					return Slate->Click(Button);
				}
			}
			return false;
		}

		/** A PNG of one pixel whose header declares Width x Height (its checksum made to match). */
		static TArray<uint8> PngDeclaring(uint32 Width, uint32 Height)
		{
			// This starts from a valid 1x1 white PNG and rewrites only the header, so the stored
			// pixels no longer match the declared size.
			TArray<uint8> Png = OstraDashboardTest::MakePng(1, 1, FColor::White);
			const uint32 Fields[2] = {Width, Height};
			for (int32 Field = 0; Field < 2; ++Field)
			{
				for (int32 Byte = 0; Byte < 4; ++Byte)
				{
					// By the PNG layout, width and height are the first two fields of the IHDR
					// data, at offsets 16 and 20, written high byte first.
					Png[16 + Field * 4 + Byte] = uint8(Fields[Field] >> (24 - 8 * Byte));
				}
			}
			uint32 Crc = 0xFFFFFFFFu;
			// PNG's CRC-32 covers the chunk type and its 13 data bytes, offsets 12 to 28, and is
			// stored high byte first at 29. Recomputing it keeps the header well-formed, so the
			// declared size itself is what the tab refuses.
			for (int32 Index = 12; Index < 29; ++Index)
			{
				Crc ^= Png[Index];
				for (int32 Bit = 0; Bit < 8; ++Bit)
				{
					// This is the bitwise reflected CRC-32: 0u - (Crc & 1u) is all ones when the
					// low bit is set, which selects the polynomial without a branch.
					Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
				}
			}
			Crc = ~Crc;
			for (int32 Byte = 0; Byte < 4; ++Byte)
			{
				Png[29 + Byte] = uint8(Crc >> (24 - 8 * Byte));
			}
			return Png;
		}

		int32 Opening() const
		{
			// Only lines starting with "Opening " are counted, so failure messages do not change
			// the count.
			return Status.FilterByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Opening ")); })
			    .Num();
		}
	};

	TEST_F(NotesTabPreviewTest, ANoteIsPreviewedOnceAtATimeAndAgainAfterItsPreviewEnded)
	{
		SelectAsset();
		FOstraNote Note = MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a"));
		Note.AssetVersion = 2;
		SetNotes({Note});
		ASSERT_TRUE(Slate->ClickText(TEXT("NODE-A")));
		const int32 Before = FHostHttp::GetNumRecordedRequests();
		ASSERT_TRUE(ClickPreview(TEXT("Preview panorama in the Ostra Viewer")));
		// The second click comes while the first fetch is pending; it sends no request and adds no
		// status line.
		ASSERT_TRUE(ClickPreview(TEXT("Preview panorama in the Ostra Viewer")));
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), Before + 1);
		// The "v2" in the status comes from the note's AssetVersion.
		EXPECT_EQ(Status, TArray<FString>{TEXT("Opening v2 in the Ostra Viewer...")});

		// A 500 reply ends the preview with the panorama failure message, which frees the note for
		// another preview.
		Answer(Before, 500, TEXT("{}"));
		EXPECT_EQ(Status.Last(), TEXT("Failed to fetch the panorama, please try again."));
		ASSERT_TRUE(ClickPreview(TEXT("Preview panorama in the Ostra Viewer")));
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), Before + 2);
		EXPECT_EQ(Opening(), 2);
	}

	TEST_F(NotesTabPreviewTest, EachKindSaysWhatFailed)
	{
		struct FCase
		{
			const TCHAR* ToolTip;
			FOstraNote Note;
			const TCHAR* Message;
		};
		FOstraNote Model = MakeNote(TEXT("m1"), TEXT("Arm"));
		Model.bIsModelNote = true;
		Model.SceneObjectName = TEXT("Armrest");
		FOstraNote Photo = MakeNote(TEXT("p1"), TEXT("Sky"));
		Photo.bIsImageNote = true;
		// Neither asset is one of the project's, and no asset is active: each fetch fails at once.
		const FCase Cases[] = {
		    {TEXT("Preview model in the Ostra Viewer"), Model, TEXT("Failed to fetch the model, please try again.")},
		    {TEXT("Preview photo in the Ostra Viewer"), Photo, TEXT("Failed to fetch the photo, please try again.")},
		    {TEXT("Preview panorama in the Ostra Viewer"), MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a")),
		     TEXT("Failed to fetch the panorama, please try again.")},
		};
		for (const FCase& Case : Cases)
		{
			SetNotes({Case.Note});
			// Each card is opened by its title as shown in capitals.
			ASSERT_TRUE(Slate->ClickText(Case.Note.bIsModelNote   ? TEXT("ARMREST")
			                             : Case.Note.bIsImageNote ? TEXT("IMAGE:A")
			                                                      : TEXT("NODE-A")));
			Status.Empty();
			ASSERT_TRUE(ClickPreview(Case.ToolTip)) << Case.ToolTip;
			// This waits up to 5 seconds for both the Opening line and the failure line.
			FHostLoop::PumpUntil([&] { return Status.Num() >= 2; }, 5.0);
			EXPECT_EQ(Status, (TArray<FString>{TEXT("Opening v1 in the Ostra Viewer..."), Case.Message}))
			    << Case.ToolTip;
		}
	}

	TEST_F(NotesTabPreviewTest, APhotoLargerThanAPreviewNeedsIsRefusedByItsHeader)
	{
		// A few hundred bytes from the service may declare gigabytes of pixels: the header alone decides.
		SelectAsset();
		FOstraAsset Asset = OstraDashboardTest::MakeAsset(TEXT("A"), TEXT("Facade"), TEXT("image"), 1);
		Asset.ProjectId = TEXT("P");
		Subsystem->Assets = {Asset};
		FOstraNote Photo = MakeNote(TEXT("p1"), TEXT("Sky"));
		Photo.bIsImageNote = true;
		SetNotes({Photo});
		ASSERT_TRUE(Slate->ClickText(TEXT("FACADE")));
		struct FCase
		{
			uint32 Width;
			uint32 Height;
			const TCHAR* Message;
		};
		// 8193 is one over on width. 16385 x 64 is about one million pixels, far fewer than 8192 x
		// 8192, yet it is refused, so each side is checked on its own.
		const FCase Cases[] = {
		    {20000, 20000, TEXT("The photo is too large to preview: 20000 x 20000 pixels, more than 8192 x 8192.")},
		    {8193, 8192, TEXT("The photo is too large to preview: 8193 x 8192 pixels, more than 8192 x 8192.")},
		    {16385, 64, TEXT("The photo is too large to preview: 16385 x 64 pixels, more than 8192 x 8192.")},
		};
		// A preview would save the photo here; a refused photo must never be written to this path.
		const FString Saved = FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), TEXT("preview_image_p1.png"));
		for (const FCase& Case : Cases)
		{
			Status.Empty();
			const int32 Before = FHostHttp::GetNumRecordedRequests();
			ASSERT_TRUE(ClickPreview(TEXT("Preview photo in the Ostra Viewer")));
			// The first request gets a single version page that points at p.png, after which the
			// tab requests the image.
			Answer(Before, 200, OstraNotesTest::Page({OstraNotesTest::VersionJson(TEXT("V1"), 1, TEXT("p.png"))}));
			// The count is taken before the reply, so PumpUntilCompleted waits for exactly this
			// download.
			const uint64 Completed = FHostHttp::GetNumCompleted();
			ASSERT_TRUE(
			    FHostHttp::Reply(Before + 1, FHostHttpScriptedReply::Bytes(200, PngDeclaring(Case.Width, Case.Height),
			                                                               TEXT("image/png"))));
			ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Completed + 1));
			EXPECT_EQ(Status, (TArray<FString>{TEXT("Opening v1 in the Ostra Viewer..."), Case.Message}))
			    << TCHAR_TO_UTF8(*FString::Join(Status, TEXT(" / ")));
			EXPECT_FALSE(FPaths::FileExists(Saved));
		}
	}

	TEST_F(NotesTabPreviewTest, APreviewWhoseTabWentAwayStartsNothingAndSaysNothing)
	{
		SelectAsset();
		SetNotes({MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a"))});
		ASSERT_TRUE(Slate->ClickText(TEXT("NODE-A")));
		const int32 Before = FHostHttp::GetNumRecordedRequests();
		ASSERT_TRUE(ClickPreview(TEXT("Preview panorama in the Ostra Viewer")));
		// Dropping the Slate helper and the tab while the request is outstanding means the later
		// 500 must add no failure line.
		Slate.Reset();
		Tab.Reset();
		Answer(Before, 500, TEXT("{}"));
		EXPECT_EQ(Status, TArray<FString>{TEXT("Opening v1 in the Ostra Viewer...")});
	}

	TEST_F(NotesTabPreviewTest, TheTileCacheFolderIsNamedOnlyByAStrictTileHash)
	{
		struct FCase
		{
			FString Hash;
			FString Folder;
		};
		const FString Tiles = FPaths::Combine(FOstraViewerLauncher::GetPreviewDir(), TEXT("pano_tiles"));
		// Letters, digits, underscore and dash, up to 128 characters, name the folder, and an
		// empty hash uses "no_hash". A longer hash, or one with dots, slashes, a space or a colon,
		// gives an empty path.
		const FCase Cases[] = {
		    {TEXT("h1_A-9"), FPaths::Combine(Tiles, TEXT("h1_A-9"))},
		    {TEXT(""), FPaths::Combine(Tiles, TEXT("no_hash"))},
		    {FString::ChrN(128, TEXT('a')), FPaths::Combine(Tiles, FString::ChrN(128, TEXT('a')))},
		    {FString::ChrN(129, TEXT('a')), FString()},
		    {TEXT(".."), FString()},
		    {TEXT("../../evil"), FString()},
		    {TEXT("a/b"), FString()},
		    {TEXT("a b"), FString()},
		    {TEXT("C:"), FString()},
		};
		for (const FCase& Case : Cases)
		{
			// Only TileHash varies from case to case; the other fields are fixed so the hash alone
			// decides the result.
			FOstraNotePanorama Panorama;
			Panorama.TileHash = Case.Hash;
			Panorama.TileSize = 512;
			Panorama.TileFormat = TEXT("jpg");
			EXPECT_EQ(Access::TileFolder(Panorama), Case.Folder) << TCHAR_TO_UTF8(*Case.Hash);
		}
	}
} // namespace
