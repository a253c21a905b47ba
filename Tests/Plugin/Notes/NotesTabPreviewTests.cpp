// Previews of notes from the Notes tab: one preview per note at a time, the failure messages of each kind,
// a tab that goes away while a download runs, and the tile cache folder that a service's tile hash names.

#include "Core/OstraEditorSubsystem.h"
#include "Notes/OstraViewerLauncher.h"
#include "NotesTabTestSupport.h"
#include "Widgets/Input/SButton.h"

using namespace OstraNotesTabTest;
using Access = FOstraNotesTabTestAccess;

namespace
{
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

		int32 Opening() const
		{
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
		ASSERT_TRUE(ClickPreview(TEXT("Preview panorama in the Ostra Viewer")));
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), Before + 1);
		EXPECT_EQ(Status, TArray<FString>{TEXT("Opening v2 in the Ostra Viewer...")});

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
			ASSERT_TRUE(Slate->ClickText(Case.Note.bIsModelNote   ? TEXT("ARMREST")
			                             : Case.Note.bIsImageNote ? TEXT("IMAGE:A")
			                                                      : TEXT("NODE-A")));
			Status.Empty();
			ASSERT_TRUE(ClickPreview(Case.ToolTip)) << Case.ToolTip;
			FHostLoop::PumpUntil([&] { return Status.Num() >= 2; }, 5.0);
			EXPECT_EQ(Status, (TArray<FString>{TEXT("Opening v1 in the Ostra Viewer..."), Case.Message}))
			    << Case.ToolTip;
		}
	}

	TEST_F(NotesTabPreviewTest, APreviewWhoseTabWentAwayStartsNothingAndSaysNothing)
	{
		SelectAsset();
		SetNotes({MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a"))});
		ASSERT_TRUE(Slate->ClickText(TEXT("NODE-A")));
		const int32 Before = FHostHttp::GetNumRecordedRequests();
		ASSERT_TRUE(ClickPreview(TEXT("Preview panorama in the Ostra Viewer")));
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
			FOstraNotePanorama Panorama;
			Panorama.TileHash = Case.Hash;
			Panorama.TileSize = 512;
			Panorama.TileFormat = TEXT("jpg");
			EXPECT_EQ(Access::TileFolder(Panorama), Case.Folder) << TCHAR_TO_UTF8(*Case.Hash);
		}
	}
} // namespace
