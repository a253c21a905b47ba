// The Model tab in Host's headless widget tree on the scripted transport: its hints, the add button
// that follows the editor's selection, the list of marked actors, the state while an export runs,
// and a newly opened map. Each state is painted into Screenshots/Model.

#include "DashboardTestSupport.h"
#include "Editor/EditorEngine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Host/HostSampleLevel.h"
#include "Misc/FileHelper.h"
#include "Model/OstraModelExporter.h"
#include "Model/Widgets/SOstraModelTab.h"
#include "Selection.h"
#include "Widgets/Input/SButton.h"

using namespace OstraDashboardTest;

namespace
{
	// Shown while an asset is active and nothing is marked.
	const TCHAR* HintSelect = TEXT("Select a Static Mesh actor in the viewport to add it to the export list.");
	// Shown in place of HintSelect once the active asset is cleared.
	const TCHAR* HintNoAsset =
	    TEXT("Select an environment asset in the Projects tab, then mark meshes here for export.");

	// Signed in, with the sample level in the editor world and "Lobby" as the active asset; every
	// OnStatus line is appended to Status for the export tests.
	class FModelTabTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartSignedIn();
			FString Error;
			// The sample level supplies the actors the tests pick by label: "Red Cube", "Blue
			// Sphere" and "Main Camera".
			ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
			FOstraAsset Lobby;
			Lobby.Id = TEXT("ast-lobby");
			Lobby.Name = TEXT("Lobby");
			Subsystem->SetActiveAsset(Lobby);
			Subsystem->OnStatus.AddLambda([this](FString Line) { Status.Add(Line); });
		}

		void TearDown() override
		{
			// The painted tree goes before the tab it holds, and both go before the base TearDown,
			// so no widget is still alive while the base class tears down.
			Slate.Reset();
			Tab.Reset();
			DashboardTest::TearDown();
		}

		void Open()
		{
			// Builds the tab in a 520 by 560 headless window and ticks once, so the first layout
			// exists before anything is looked up.
			Tab = SNew(SOstraModelTab);
			Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(520, 560));
			Slate->Tick();
		}

		// Searches the editor world linearly by label; a missing label records a non-fatal failure
		// and returns null, so the test goes on.
		static AActor* Find(const FString& Label)
		{
			for (TActorIterator<AActor> It(GEditor->GetEditorWorldContext().World()); It; ++It)
			{
				if (It->GetActorLabel() == Label)
				{
					return *It;
				}
			}
			ADD_FAILURE() << "no actor " << TCHAR_TO_UTF8(*Label);
			return nullptr;
		}

		/** Selects exactly these actors, in this order, as clicks in the viewport would. */
		void Select(std::initializer_list<const TCHAR*> Labels)
		{
			// Clearing first makes each call a fresh selection rather than adding to the last one;
			// the tick lets the tab react to the new selection.
			GEditor->SelectNone(true, true);
			for (const TCHAR* Label : Labels)
			{
				GEditor->SelectActor(Find(Label), true, true);
			}
			Slate->Tick();
		}

		/** Where a state's picture is saved to look at. */
		static FString Shot(const FString& Name)
		{
			// Pictures go under the build's binary directory; MakeDirectory with its tree flag
			// creates any missing parents.
			const FString Folder = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("Model"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			return FPaths::Combine(Folder, Name + TEXT(".png"));
		}

		// Matches the whole text of a block exactly; FindTextContaining is used where only part of
		// the text is known.
		bool Shows(const FString& Text) { return Slate->FindText(Text).IsValid(); }

		TSharedPtr<SButton> Button(const FString& Text) { return Slate->FindButtonWithText(Text); }

		/** Clicks the button around the text and lets the tab settle. */
		void Click(const FString& Text)
		{
			const TSharedPtr<SButton> Found = Button(Text);
			// An ASSERT in this helper returns from the helper only, so the test carries on after
			// a missing button, though the failure is still recorded.
			ASSERT_TRUE(Found.IsValid()) << TCHAR_TO_UTF8(*Text);
			Slate->Click(Found.ToSharedRef());
			Slate->Tick();
		}

		/** The centre of a drawn widget's rectangle, moved by an offset. */
		FColor PixelIn(const TSharedRef<SWidget>& Widget, const FHostSlateImage& Painted, float DX = 0, float DY = 0)
		{
			// Example: for a rect from 100 to 300 across and 40 to 60 down, DY -12 samples pixel
			// (200, 38).
			const FSlateRect Rect = Slate->GetRect(Widget);
			return Painted.GetPixel(int32((Rect.Left + Rect.Right) / 2 + DX), int32((Rect.Top + Rect.Bottom) / 2 + DY));
		}

		TSharedPtr<SOstraModelTab> Tab;
		TUniquePtr<FHostSlate> Slate;
		TArray<FString> Status;
	};

	TEST_F(FModelTabTest, HintsAndTheAddButtonFollowTheActiveAssetAndTheSelection)
	{
		Open();
		EXPECT_TRUE(Shows(HintSelect));
		EXPECT_FALSE(Shows(TEXT("MARKED FOR EXPORT")));
		EXPECT_FALSE(Shows(TEXT("Export Models"))) << "nothing marked: no footer";
		EXPECT_FALSE(Slate->FindTextContaining(TEXT("to export list")).IsValid());
		const FHostSlateImage Empty = Slate->Paint();
		// 260 is half of the 520-wide window; with nothing shown at that point in the lower half,
		// it must show the tab's background colour.
		EXPECT_TRUE(PixelNear(Empty.GetPixel(260, 400), Srgb(0x1E, 0x1E, 0x1E)));
		Slate->PaintToPng(Shot(TEXT("nothing_selected")));

		struct FCase
		{
			const char* Name;
			std::initializer_list<const TCHAR*> Selection;
			const TCHAR* Label; // null: no add button
		};
		// A camera in the selection is passed over: with a camera and then Blue Sphere selected,
		// the button names Blue Sphere, while a camera alone or an empty selection gives no
		// button.
		const FCase Cases[] = {
		    {"a mesh actor", {TEXT("Red Cube")}, TEXT("Add \"Red Cube\" to export list")},
		    {"a camera, then a mesh actor",
		     {TEXT("Main Camera"), TEXT("Blue Sphere")},
		     TEXT("Add \"Blue Sphere\" to export list")},
		    {"only a camera", {TEXT("Main Camera")}, nullptr},
		    {"nothing", {}, nullptr},
		};
		for (const FCase& Case : Cases)
		{
			Select(Case.Selection);
			const TSharedPtr<STextBlock> Add = Slate->FindTextContaining(TEXT("to export list"));
			// A null Label means the case expects no add button at all.
			if (Case.Label)
			{
				ASSERT_TRUE(Add.IsValid()) << Case.Name;
				EXPECT_EQ(TextOf(Add), Case.Label) << Case.Name;
			}
			else
			{
				EXPECT_FALSE(Add.IsValid()) << Case.Name;
			}
		}

		Select({TEXT("Red Cube")});
		const FHostSlateImage Selected = Slate->Paint();
		const TSharedRef<SWidget> AddButton = Button(TEXT("Add \"Red Cube\" to export list")).ToSharedRef();
		const FSlateRect AddRect = Slate->GetRect(AddButton);
		// The left edge, 10 down from the top, samples the card's frame; 4 in from the corner
		// lands inside the frame on the fill.
		EXPECT_TRUE(PixelNear(Selected.GetPixel(int32(AddRect.Left), int32(AddRect.Top + 10)), Srgb(0x4C, 0x4B, 0x4A)))
		    << "the add card's frame";
		EXPECT_TRUE(
		    PixelNear(Selected.GetPixel(int32(AddRect.Left + 4), int32(AddRect.Top + 4)), Srgb(0x23, 0x22, 0x21)))
		    << "the add card's fill";
		Slate->PaintToPng(Shot(TEXT("mesh_selected")));

		// Setting an empty FOstraAsset clears the active asset, and the tick swaps the hint.
		Subsystem->SetActiveAsset(FOstraAsset());
		Slate->Tick();
		EXPECT_TRUE(Shows(HintNoAsset));
		EXPECT_FALSE(Shows(HintSelect));
	}

	TEST_F(FModelTabTest, AddingAndRemovingRebuildTheListAndItsCounts)
	{
		Open();
		Select({TEXT("Red Cube")});
		Click(TEXT("Add \"Red Cube\" to export list"));
		EXPECT_TRUE(FOstraModelExporter::IsMarked(Find(TEXT("Red Cube"))));
		EXPECT_TRUE(Shows(TEXT("1 items"))) << "the chip has no singular form";
		EXPECT_TRUE(Shows(TEXT("1 STATIC MESH & ACTORS")));
		EXPECT_FALSE(Shows(HintSelect)) << "the hint goes once something is marked";
		// A second add of an already marked actor keeps one tag and one row.
		Click(TEXT("Add \"Red Cube\" to export list"));
		EXPECT_EQ(Find(TEXT("Red Cube"))
		              ->Tags.FilterByPredicate([](const FName& Tag) { return Tag == FName(TEXT("OstraModelMarked")); })
		              .Num(),
		          1);
		EXPECT_TRUE(Shows(TEXT("1 items")));

		Select({TEXT("Blue Sphere")});
		Click(TEXT("Add \"Blue Sphere\" to export list"));
		EXPECT_TRUE(Shows(TEXT("2 items")));
		EXPECT_TRUE(Shows(TEXT("2 STATIC MESHES & ACTORS")));
		const TSharedPtr<STextBlock> First = Slate->FindText(TEXT("Blue Sphere"));
		const TSharedPtr<STextBlock> Second = Slate->FindText(TEXT("Red Cube"));
		ASSERT_TRUE(First.IsValid() && Second.IsValid());
		const FSlateRect FirstRow = Slate->GetRect(First.ToSharedRef());
		const FSlateRect SecondRow = Slate->GetRect(Second.ToSharedRef());
		EXPECT_LT(FirstRow.Top, SecondRow.Top) << "rows in label order";
		// Each row carries one "MESH" type label, so two rows give exactly two.
		EXPECT_EQ(Slate->FindWidgetsByType(TEXT("STextBlock"))
		              .FilterByPredicate(
		                  [](const TSharedRef<SWidget>& Widget)
		                  { return StaticCastSharedRef<STextBlock>(Widget)->GetText().ToString() == TEXT("MESH"); })
		              .Num(),
		          2);

		const FHostSlateImage Painted = Slate->Paint();
		Slate->PaintToPng(Shot(TEXT("marked_list")));
		// Between the rows lies a divider one unit high (it may straddle two pixel rows): the red it adds
		// over the card's fill sums to one row of the divider colour.
		const FColor Fill = Srgb(0x33, 0x32, 0x30);
		const FColor Divider = Srgb(0x3F, 0x3E, 0x3C);
		int32 Added = 0;
		// Worked example: Divider.R - Fill.R is 0x3F - 0x33 = 12; a divider split evenly over two
		// pixel rows adds about 6 on each, which still sums to 12, within the tolerance of 2.
		for (int32 Y = int32(FirstRow.Bottom); Y < int32(SecondRow.Top); ++Y)
		{
			Added += Painted.GetPixel(int32(FirstRow.Left), Y).R - Fill.R;
		}
		EXPECT_NEAR(Added, Divider.R - Fill.R, 2);
		// Twelve pixels above the centre of the header text lies the header band, whose colour
		// differs from the card fill.
		EXPECT_TRUE(PixelNear(PixelIn(Slate->FindText(TEXT("MARKED FOR EXPORT")).ToSharedRef(), Painted, 0, -12),
		                      Srgb(0x3A, 0x39, 0x37)));
		const TSharedRef<SWidget> Export = Button(TEXT("Export Models")).ToSharedRef();
		// Six pixels in from the export button's top-left corner samples its accent fill.
		EXPECT_TRUE(
		    PixelNear(Painted.GetPixel(int32(Slate->GetRect(Export).Left + 6), int32(Slate->GetRect(Export).Top + 6)),
		              Srgb(0xD8, 0x45, 0x1B)));

		// The remove glyph; this click is expected to unmark Blue Sphere, the top row, and leave
		// Red Cube.
		Click(TEXT("\u2715"));
		EXPECT_FALSE(FOstraModelExporter::IsMarked(Find(TEXT("Blue Sphere"))));
		EXPECT_FALSE(Shows(TEXT("Blue Sphere")));
		EXPECT_TRUE(Shows(TEXT("1 items")));
		EXPECT_TRUE(FHostSampleLevel::GetEditorLevelFile().IsEmpty()) << "marking does not save the level";

		// Signing out hides the export footer but keeps the list of marked actors.
		Subsystem->LogoutAsync();
		Slate->Tick();
		EXPECT_FALSE(Shows(TEXT("Export Models"))) << "signed out: no footer even with marked actors";
		EXPECT_TRUE(Shows(TEXT("Red Cube")));
	}

	TEST_F(FModelTabTest, WhileAnExportRunsTheButtonsRestAndItsOutcomeIsLogged)
	{
		Open();
		Select({TEXT("Red Cube")});
		Click(TEXT("Add \"Red Cube\" to export list"));
		// Taken after marking, so the check below counts only the request the export starts.
		const int32 RequestsBefore = FHostHttp::GetRecordedRequests().Num();
		Click(TEXT("Export Models"));
		ASSERT_TRUE(FOstraModelExporter::IsExporting());
		ASSERT_EQ(FHostHttp::GetRecordedRequests().Num(), RequestsBefore + 1) << "the new asset is being created";
		EXPECT_EQ(Status, (TArray<FString>{TEXT("Exporting Red Cube (1/1)...")}));

		// While a run is going, every action button is disabled: export, add and remove.
		for (const TCHAR* Text : {TEXT("Export Models"), TEXT("Add \"Red Cube\" to export list"), TEXT("\u2715")})
		{
			EXPECT_FALSE(Button(Text)->IsEnabled()) << TCHAR_TO_UTF8(Text);
		}
		Slate->PaintToPng(Shot(TEXT("exporting")));
		// A click that still arrives, and a start from elsewhere, leave the running export alone.
		Button(TEXT("Export Models"))->SimulateClick();
		FString Refused;
		bool bRefusedOk = true;
		FOstraModelExporter::ExportMarkedModels(Subsystem,
		                                        [&](bool bOk, FString Error) { bRefusedOk = bOk, Refused = Error; });
		EXPECT_FALSE(bRefusedOk);
		EXPECT_EQ(Refused, TEXT("A model export is already running."));
		EXPECT_EQ(FHostHttp::GetRecordedRequests().Num(), RequestsBefore + 1);

		// Answers the export's request (index RequestsBefore) with a server error; the tick
		// delivers it, which ends the run and re-enables the buttons.
		Answer(RequestsBefore, 500, TEXT("{}"));
		Slate->Tick();
		EXPECT_FALSE(FOstraModelExporter::IsExporting());
		EXPECT_EQ(Status.Last(), TEXT("Model export failed: could not create a model asset for 'Red Cube'"));
		EXPECT_TRUE(Button(TEXT("Export Models"))->IsEnabled());
	}

	TEST_F(FModelTabTest, OpeningAnotherMapListsItsMarkedActors)
	{
		Open();
		EXPECT_FALSE(Shows(TEXT("MARKED FOR EXPORT")));
		// A one-actor level whose actor already carries the mark tag in the JSON file; opening it
		// must list that actor without any marking done in the tab.
		const FString Level = FPaths::Combine(Root, TEXT("Other.json"));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(
		    TEXT("{\"name\": \"Other\", \"actors\": [{\"name\": \"Stool\", \"class\": \"StaticMeshActor\", \"label\": ")
		        TEXT("\"Stool\", \"mesh\": \"Cylinder\", \"tags\": [\"OstraModelMarked\"]}]}"),
		    *Level));
		// After opening, a single tick is enough for the tab to pick up the new map.
		ASSERT_TRUE(FHostSampleLevel::OpenInEditor(Level, false));
		Slate->Tick();
		EXPECT_TRUE(Shows(TEXT("Stool")));
		EXPECT_TRUE(Shows(TEXT("1 items")));
	}
} // namespace
