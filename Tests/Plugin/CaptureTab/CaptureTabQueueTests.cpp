// The Capture tab's level side and its looks: the queue rows and their selection, the names, places
// and undo steps of created markers, the preview toggle, the texts that follow the state, the tile
// re-flow, the footer button, and the settings sections with their spin boxes and colour picker.

#include "CaptureTabTestSupport.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Editor.h"
#include "EngineUtils.h"
#include "Host/HostEditor.h"
#include "LevelEditorViewport.h"
#include "Selection.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Colors/SColorPicker.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSpinBox.h"

using namespace OstraCaptureTabTest;

namespace
{
	// Counts the actors of Class, subclasses included, in the editor world. The tests use it to
	// check how many markers are left after an undo or a delete.
	int32 CountActors(UClass* Class)
	{
		int32 Count = 0;
		for (TActorIterator<AActor> It(GEditor->GetEditorWorldContext().World(), Class); It; ++It)
		{
			++Count;
		}
		return Count;
	}
} // namespace

// Digit runs compare by numeric value, so Cam_2 sorts before Cam_10. When the values are equal, a1
// comes before a01. "B" sorts before "a", so letters are not compared case-insensitively. A name
// that is a prefix of another sorts first, and equal names are not less.
TEST(CaptureTabNames, NaturalOrderComparesDigitRunsByValue)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		bool bLess;
	};
	// Each row gives NaturalNameLess(A, B) and the expected answer. Where a pair is listed both
	// ways, only one direction returns true, so the order is strict.
	const FCase Cases[] = {
	    {TEXT("Cam_2"), TEXT("Cam_10"), true},
	    {TEXT("Cam_10"), TEXT("Cam_2"), false},
	    {TEXT("a1"), TEXT("a01"), true},
	    {TEXT("a01"), TEXT("a1"), false},
	    {TEXT("B"), TEXT("a"), true},
	    {TEXT("x"), TEXT("x"), false},
	    {TEXT("g_1_0_2"), TEXT("g_1_0_10"), true},
	    {TEXT("a"), TEXT("a0"), true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(OstraCapture::NaturalNameLess(Case.A, Case.B), Case.bLess) << Case.A << " < " << Case.B;
	}
}

TEST_F(FCaptureTabTest, QueueListsGridsSplinesThenStandaloneCamerasAndSelectsPerCamera)
{
	StartWithAsset();
	MakeTab();
	// With an empty queue the list shows only this placeholder.
	EXPECT_TRUE(Slate->FindText(TEXT("No captures yet \u2014 add a grid, spline, or camera above.")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("Select all")).IsValid());

	Tab->GetFlow().CreateMarkerAtViewport();
	Tab->GetFlow().SetGridCounts(2, 2, 1, 500.f);
	Tab->GetFlow().CreateGrid();
	Tab->GetFlow().SetSplineCameraCount(3);
	Tab->GetFlow().CreateSpline();
	ASSERT_EQ(Tab->GetFlow().GetQueueItems().Num(), 3);
	EXPECT_NE(Tab->GetFlow().GetQueueItems()[0]->Grid.Get(), nullptr);
	EXPECT_NE(Tab->GetFlow().GetQueueItems()[1]->Spline.Get(), nullptr);
	EXPECT_NE(Tab->GetFlow().GetQueueItems()[2]->Marker.Get(), nullptr);
	// Every camera of each new marker starts selected: 1 standalone + 4 from the 2x2x1 grid + 3
	// from the spline = 8.
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 1 + 4 + 3);
	Slate->Layout();
	// Each row's subtitle shows the kind, the camera count and the 4K size, 4096 × 2048.
	EXPECT_TRUE(Slate->FindText(TEXT("Grid \u00B7 4 cameras \u00B7 4096 \u00D7 2048")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("Spline \u00B7 3 cameras \u00B7 4096 \u00D7 2048")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("Photo \u00B7 1 camera \u00B7 4096 \u00D7 2048")).IsValid());
	// The header counts ticked rows (3), not ticked cameras (8).
	EXPECT_TRUE(Slate->FindText(TEXT("3 selected")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("Clear all")).IsValid());

	// A grid row with one camera left selected still shows ticked; unticking it drops them all.
	AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
	// The row is unticked and then ticked again, so all four grid cameras are selected before
	// three of them are dropped.
	const TSharedPtr<FOstraRenderListItem> GridRow = Tab->GetFlow().GetQueueItems()[0];
	Tab->GetFlow().SetRowSelected(GridRow, false);
	EXPECT_FALSE(Tab->GetFlow().IsRowSelected(GridRow));
	Tab->GetFlow().SetRowSelected(GridRow, true);
	for (int32 Index = 1; Index < 4; ++Index)
	{
		Tab->GetFlow().SetMarkerSelected(Grid->ChildMarkers[Index], false);
	}
	// Camera 0 is still selected, so the row still reports itself as ticked.
	EXPECT_TRUE(Tab->GetFlow().IsRowSelected(GridRow));
	Slate->Layout();
	// The first check box found after layout is taken to be the grid row's, because the grid row
	// comes first in the queue.
	EXPECT_EQ(Slate->FindWidgets<SCheckBox>()[0]->GetCheckedState(), ECheckBoxState::Checked);
	Slate->Click(Slate->FindWidgets<SCheckBox>()[0]);
	EXPECT_FALSE(Tab->GetFlow().IsRowSelected(GridRow));
	// Unticking the grid row drops all four of its cameras. The spline's 3 and the photo's 1
	// remain, giving 4.
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 4);

	// "Select all" with some rows ticked ticks every row; the next click clears them all.
	Slate->ClickText(TEXT("Select all"));
	// Select all ticks all 3 rows back, which brings the count back to all 8 cameras.
	EXPECT_EQ(Tab->GetFlow().GetSelectedRowCount(), 3);
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 8);
	Slate->ClickText(TEXT("Clear all"));
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 0);
	// With nothing selected, the "N selected" text is not shown at all.
	EXPECT_FALSE(Slate->FindText(TEXT("0 selected")).IsValid());

	// A selected camera destroyed outside the tab leaves the selection at the next rescan.
	Slate->ClickText(TEXT("Select all"));
	AOstraCaptureMarker* Single = Tab->GetFlow().GetQueueItems()[2]->Marker.Get();
	// The camera is destroyed outside the tab. Only RefreshMarkerList's rescan removes it from the
	// selection and the queue, leaving 2 rows.
	Single->Destroy();
	Tab->GetFlow().RefreshMarkerList();
	EXPECT_FALSE(Tab->GetFlow().GetSelectedMarkers().Contains(Single));
	EXPECT_EQ(Tab->GetFlow().GetQueueItems().Num(), 2);
}

TEST_F(FCaptureTabTest, CreatedMarkersAreNamedPlacedFiledAndUndoneAsOneStep)
{
	StartWithAsset();
	FLevelEditorViewportClient* Client = FHostEditor::FocusLevelViewport();
	// The viewport view sits at (100, 200, 300) with yaw 90. The new markers are placed relative
	// to this view.
	Client->SetViewLocation(FVector(100, 200, 300));
	Client->SetViewRotation(FRotator(0, 90, 0));
	MakeTab();
	const FString Map = GEditor->GetEditorWorldContext().World()->GetMapName();

	Tab->GetFlow().CreateMarkerAtViewport();
	AOstraCaptureMarker* Camera = Tab->GetFlow().GetQueueItems()[0]->Marker.Get();
	// Names are the map name, the kind, and a three-digit number. The first marker gets 001.
	EXPECT_EQ(Camera->MarkerName, Map + TEXT("_OstraCapture_001"));
	EXPECT_EQ(Camera->GetActorLabel(), Camera->MarkerName);
	EXPECT_TRUE(Camera->GetActorLocation().Equals(FVector(100, 215, 300), 1e-3));
	EXPECT_EQ(Camera->GetFolderPath(), FName(TEXT("Ostra/Cameras")));
	EXPECT_EQ(Camera->RenderSettings.Resolution, EOstraRenderResolution::Res_4K);
	EXPECT_TRUE(Tab->GetFlow().GetSelectedMarkers().Contains(Camera));
	EXPECT_TRUE(HasStatus(FString::Printf(TEXT("Marker -- %s."), *Camera->MarkerName)));

	Tab->GetFlow().CreateGrid();
	AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
	ASSERT_NE(Grid, nullptr);
	// The grid takes 002 after the camera's 001, so cameras and grids draw from one count.
	EXPECT_EQ(Grid->GridName, Map + TEXT("_OstraGrid_002"));
	EXPECT_EQ(Grid->ChildMarkers.Num(), 9);
	EXPECT_TRUE(Grid->GetActorLocation().Equals(FVector(100, 185, 300), 1e-3));
	EXPECT_EQ(Grid->GetFolderPath(), FName(TEXT("Ostra/Grids")));
	// 1 camera + 9 grid cameras = 10 selected.
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 10);
	EXPECT_TRUE(HasStatus(FString::Printf(TEXT("Created %s  (9 cameras)."), *Grid->GridName)));
	// Cameras of grids count towards the next camera's number.
	EXPECT_EQ(Tab->GetFlow().GetNextMarkerName(), Map + TEXT("_OstraCapture_011"));

	// The grid is rebuilt at 4x3x1, giving 12 cameras. The selection goes to 1 + 12 = 13, so the
	// rebuild swaps the old grid cameras for the new ones in the selection.
	Tab->GetFlow().SetGridCounts(4, 3, 1, 800.f);
	Tab->GetFlow().RebuildActiveGrid();
	EXPECT_EQ(Grid->ChildMarkers.Num(), 12);
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 13);

	Tab->GetFlow().CreateSpline();
	AOstraSplineMarker* Spline = Tab->GetFlow().GetActiveSpline();
	ASSERT_NE(Spline, nullptr);
	// The spline is also numbered 002 even though the grid already holds 002, so splines do not
	// take their number from the grid's sequence.
	EXPECT_EQ(Spline->SplineName, Map + TEXT("_OstraSpline_002"));
	EXPECT_EQ(Spline->GetFolderPath(), FName(TEXT("Ostra/Splines")));
	EXPECT_EQ(Spline->ChildMarkers.Num(), 5);

	// The spline and its cameras leave in one undo step.
	const int32 Cameras = CountActors(AOstraCaptureMarker::StaticClass());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(CountActors(AOstraSplineMarker::StaticClass()), 0);
	EXPECT_EQ(CountActors(AOstraCaptureMarker::StaticClass()), Cameras - 5);
}

TEST_F(FCaptureTabTest, DeletingAndPreviewingKeepTheTabsStateInStep)
{
	StartWithAsset();
	MakeTab();
	Tab->GetFlow().CreateGrid();
	AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
	Tab->GetFlow().CreateMarkerAtViewport();
	AOstraCaptureMarker* A = Tab->GetFlow().GetQueueItems()[1]->Marker.Get();
	AOstraCaptureMarker* B = Grid->ChildMarkers[0];

	// Previewing a camera also selects it in the editor.
	Tab->GetFlow().ToggleCameraPreview(A);
	EXPECT_TRUE(A->bDefaultPreviewEnabled);
	EXPECT_TRUE(GEditor->GetSelectedActors()->IsSelected(A));
	// Previewing B turns A's preview off, so at most one camera previews at a time.
	Tab->GetFlow().ToggleCameraPreview(B);
	EXPECT_FALSE(A->bDefaultPreviewEnabled);
	EXPECT_TRUE(B->bDefaultPreviewEnabled);
	// Toggling the previewed camera again turns the preview off and leaves no previewed marker.
	Tab->GetFlow().ToggleCameraPreview(B);
	EXPECT_FALSE(B->bDefaultPreviewEnabled);
	EXPECT_EQ(Tab->GetFlow().GetPreviewedMarker(), nullptr);

	Slate->Layout();
	// While a grid exists, the Add Grid tile is disabled. Deleting the grid enables it again.
	EXPECT_FALSE(Slate->FindButtonWithText(TEXT("Add Grid"))->IsEnabled());
	// Deleting the grid removes all its cameras from the world and from the selection. Only A is
	// left.
	Tab->GetFlow().DeleteGridActor(Grid);
	EXPECT_EQ(Tab->GetFlow().GetActiveGrid(), nullptr);
	EXPECT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 1);
	EXPECT_EQ(CountActors(AOstraCaptureMarker::StaticClass()), 1);
	Slate->Layout();
	EXPECT_TRUE(Slate->FindButtonWithText(TEXT("Add Grid"))->IsEnabled());

	// A is previewed and then deleted. The preview is cleared along with it, and the queue ends up
	// empty.
	Tab->GetFlow().ToggleCameraPreview(A);
	Tab->GetFlow().DeleteMarker(A);
	EXPECT_EQ(Tab->GetFlow().GetPreviewedMarker(), nullptr);
	EXPECT_EQ(Tab->GetFlow().GetQueueItems().Num(), 0);

	// With nothing selected in the editor the camera-at-selection tile only says so.
	GEditor->SelectNone(true, true);
	Slate->Layout();
	Slate->ClickText(TEXT("Camera at Selection"));
	EXPECT_EQ(Statuses.Last(), TEXT("No actor selected. Please select an actor and try again."));
	EXPECT_EQ(CountActors(AOstraCaptureMarker::StaticClass()), 0);

	// An actor selected: the new camera stands where it stands, turned as it is (the marker itself keeps a
	// scale of one and stands level).
	Tab->GetFlow().CreateSpline();
	AOstraSplineMarker* Spline = Tab->GetFlow().GetActiveSpline();
	// The spline is given yaw 30, a location, and a scale of 2. Only location and yaw are carried
	// over to the new camera.
	const FTransform Placed(FRotator(0, 30, 0).Quaternion(), FVector(10, 20, 30), FVector(2, 2, 2));
	Spline->SetActorTransform(Placed);
	GEditor->SelectActor(Spline, true, true);
	Slate->ClickText(TEXT("Camera at Selection"));
	AOstraCaptureMarker* AtSelection = Tab->GetFlow().GetQueueItems().Last()->Marker.Get();
	ASSERT_NE(AtSelection, nullptr);
	const FTransform Got = AtSelection->GetActorTransform();
	EXPECT_TRUE(Got.GetLocation().Equals(Placed.GetLocation(), 1e-3))
	    << Got.GetLocation().X << " " << Got.GetLocation().Y << " " << Got.GetLocation().Z;
	EXPECT_NEAR(Got.Rotator().Yaw, 30.0, 1e-3);
	// On success the status names the new camera.
	EXPECT_EQ(Statuses.Last(), FString::Printf(TEXT("Created %s at selection"), *AtSelection->MarkerName));
}

TEST_F(FCaptureTabTest, TextsFollowTheAssetTheSelectionAndTheRender)
{
	// Each case sets whether an asset is linked, its latest version, and how many cameras are
	// selected. It lists the chip, version label and footer button text expected.
	struct FCase
	{
		bool bAsset;
		int32 Latest;
		int32 Cameras;
		const TCHAR* Chip;
		const TCHAR* Version;
		const TCHAR* Button;
	};
	// A version of 0 reads as NOT EXPORTED and an em dash, with 1 as the next. Versions are
	// grouped with commas. In these cases the camera count is added to the button only for 2 or
	// more cameras.
	const FCase Cases[] = {
	    {true, 3, 1, TEXT("V3"), TEXT("VERSION 3 \u2192 4"), TEXT("Export Version: 4")},
	    {true, 0, 5, TEXT("NOT EXPORTED"), TEXT("VERSION \u2014 \u2192 1"), TEXT("Export Version: 1  (5 cameras)")},
	    {true, 1234, 0, TEXT("V1,234"), TEXT("VERSION 1,234 \u2192 1,235"), TEXT("Export Version: 1,235")},
	    {false, 0, 0, TEXT("NO ASSET LINKED"), TEXT("NO ASSET LINKED"), TEXT("Generate Render")},
	    {false, 0, 2, TEXT("NO ASSET LINKED"), TEXT("NO ASSET LINKED"), TEXT("Generate Render (2 cameras)")},
	};
	StartWithAsset();
	MakeTab();
	// A 5x1x1 grid gives up to five cameras for the cases to select.
	Tab->GetFlow().SetGridCounts(5, 1, 1, 800.f);
	Tab->GetFlow().CreateGrid();
	AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
	for (const FCase& Case : Cases)
	{
		// An empty Id is how the cases unlink the asset.
		Subsystem->ActiveAsset.Id = Case.bAsset ? TEXT("a1") : TEXT("");
		Subsystem->ActiveAsset.LatestVersion = Case.Latest;
		// Unticking the grid row clears all five cameras. Each case then selects exactly its first
		// Case.Cameras.
		Tab->GetFlow().SetRowSelected(Tab->GetFlow().GetQueueItems()[0], false);
		for (int32 Index = 0; Index < Case.Cameras; ++Index)
		{
			Tab->GetFlow().SetMarkerSelected(Grid->ChildMarkers[Index], true);
		}
		EXPECT_EQ(Tab->GetFlow().GetContextStatusText().ToString(), Case.Chip);
		EXPECT_EQ(Tab->GetFlow().GetVersionLabelText().ToString(), Case.Version);
		EXPECT_EQ(Tab->GetFlow().GetRenderButtonText().ToString(), Case.Button);
		Slate->Layout();
		EXPECT_TRUE(Slate->FindText(Case.Button).IsValid()) << Case.Button;
		// The footer button is enabled only with cameras selected.
		EXPECT_EQ(Slate->FindButtonWithText(Case.Button)->IsEnabled(), Case.Cameras > 0) << Case.Button;
	}
	// The resolution label reads "2K (2048 x 1024)", while the flow's default is 4K.
	EXPECT_EQ(OstraCapture::GetResolutionLabel(EOstraRenderResolution::Res_2K).ToString(), TEXT("2K (2048 x 1024)"));
	EXPECT_EQ(Tab->GetFlow().GetSelectedResolutionText().ToString(), TEXT("4K (4096 x 2048)"));
	EXPECT_EQ(Tab->GetFlow().GetSelectedExportFormatText().ToString(), TEXT("KTX2"));
	EXPECT_EQ(ResolutionToSize(EOstraRenderResolution::Res_8K), FIntPoint(8192, 4096));
}

TEST_F(FCaptureTabTest, CreateTilesReflowWithTheWidth)
{
	StartWithAsset();
	// An 800-wide tab starts with 4 tile columns.
	MakeTab(FVector2D(800, 1200));
	EXPECT_EQ(Tab->GetCreateTileColumns(), 4);
	struct FCase
	{
		float TabWidth;
		int32 Columns;
	};
	// The tile panel sits inside 14 + 14 units of padding and a few of the scroll bar's.
	for (const FCase& Case : {FCase{800.f, 4}, FCase{500.f, 2}, FCase{300.f, 2}, FCase{200.f, 1}, FCase{900.f, 4}})
	{
		// Each resize is ticked twice before the column count is read.
		Slate->SetSize(FVector2D(Case.TabWidth, 1200));
		Slate->Tick();
		Slate->Tick();
		EXPECT_EQ(Tab->GetCreateTileColumns(), Case.Columns) << Case.TabWidth;
	}
	Slate->SetSize(FVector2D(200, 1200));
	Slate->Tick();
	Slate->Tick();
	// One column stacks the tiles in their fixed order.
	const float GridY = Slate->GetRect(Slate->FindText(TEXT("Add Grid")).ToSharedRef()).Top;
	const float SplineY = Slate->GetRect(Slate->FindText(TEXT("Add Spline")).ToSharedRef()).Top;
	const float ViewportY = Slate->GetRect(Slate->FindText(TEXT("Camera at Viewport")).ToSharedRef()).Top;
	EXPECT_LT(GridY, SplineY);
	EXPECT_LT(SplineY, ViewportY);
}

TEST_F(FCaptureTabTest, SettingsSectionsEditTheMarkersTheGridAndTheRender)
{
	StartWithAsset();
	MakeTab();
	// Both sections start collapsed. Their headers show a summary of the current values instead.
	EXPECT_FALSE(Slate->FindText(TEXT("Icon size")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("ICON 1.0 \u00B7 LINE 1.0")).IsValid());
	EXPECT_TRUE(Slate->FindText(TEXT("4K (4096 x 2048) \u00B7 KTX2")).IsValid());
	Slate->ClickText(TEXT("MARKER DISPLAY"));
	Slate->ClickText(TEXT("RENDER SETTINGS"));
	EXPECT_TRUE(Slate->FindText(TEXT("Icon size")).IsValid());
	EXPECT_FALSE(Slate->FindText(TEXT("Spacing (cm)")).IsValid());

	TArray<TSharedRef<SSpinBox<float>>> Floats = Slate->FindWidgets<SSpinBox<float>>();
	// Only the icon size and line spin boxes are shown at this point.
	ASSERT_EQ(Floats.Num(), 2);
	Slate->TypeInto(Floats[0], TEXT("1.5"));
	Slate->PressEnter();
	// Typing 9 into the line box stores 5, so the box holds its value at 5 at most.
	Slate->TypeInto(Floats[1], TEXT("9"));
	Slate->PressEnter();
	EXPECT_FLOAT_EQ(Subsystem->GetCaptureMarkerScale(), 1.5f);
	EXPECT_FLOAT_EQ(Subsystem->GetCaptureMarkerThickness(), 5.f);
	EXPECT_TRUE(Slate->FindText(TEXT("ICON 1.5 \u00B7 LINE 5.0")).IsValid());

	Tab->GetFlow().CreateGrid();
	Slate->Layout();
	ASSERT_TRUE(Slate->FindText(TEXT("Spacing (cm)")).IsValid());
	TArray<TSharedRef<SSpinBox<int32>>> Ints = Slate->FindWidgets<SSpinBox<int32>>();
	// The three integer boxes are the grid counts, and Ints[0] edits GridX.
	ASSERT_EQ(Ints.Num(), 3);
	AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
	struct FCase
	{
		const TCHAR* Typed;
		int32 X;
	};
	// Typing 0 gives 1 and typing 9 gives 8, so X is kept between 1 and 8. Each commit rebuilds
	// the grid straight away with X × 3 cameras.
	for (const FCase& Case : {FCase{TEXT("0"), 1}, FCase{TEXT("9"), 8}, FCase{TEXT("2"), 2}})
	{
		Slate->TypeInto(Ints[0], Case.Typed);
		Slate->PressEnter();
		EXPECT_EQ(Grid->GridX, Case.X) << Case.Typed;
		EXPECT_EQ(Grid->ChildMarkers.Num(), Case.X * 3) << Case.Typed;
	}

	// The swatch shows the cage's colour and the picker's committed colour becomes the cage's.
	TSharedRef<SColorBlock> Swatch = Slate->FindWidgets<SColorBlock>()[0];
	// The swatch starts at the cage's line colour, 4080FF.
	EXPECT_EQ(Swatch->GetColor().ToFColorSRGB(), FColor(0x40, 0x80, 0xFF, 0xFF));
	// The handler is queued before the click, so it runs on the picker window that the click
	// opens.
	FHostSlateModal::QueueHandler(
	    [](const TSharedRef<SWindow>& Window)
	    {
		    FHostSlate Picker(Window->GetContent(), FVector2D(320, 160));
		    // The box holds the current value, 4080FF; the user erases it and types the new one.
		    Picker.TypeInto(Picker.FindWidget<SEditableTextBox>().ToSharedRef(), TEXT(""));
		    for (int32 Index = 0; Index < 6; ++Index)
		    {
			    Picker.PressKey(EKeys::BackSpace);
		    }
		    Picker.TypeText(TEXT("FF0000"));
		    Picker.PressEnter();
		    // OK commits the typed red, which becomes the cage's LineColor.
		    Picker.ClickText(TEXT("OK"));
	    });
	Slate->Click(Swatch);
	EXPECT_EQ(Grid->GridVisualizer->LineColor, FColor(255, 0, 0, 255));
	EXPECT_EQ(FHostSlateModal::GetModalWindowCount(), 1);

	// The resolution list offers only 4K and 8K.
	TSharedRef<SWidget> Resolution = Slate->FindWidgets<SComboBox<TSharedPtr<EOstraRenderResolution>>>()[0];
	EXPECT_EQ(Slate->GetComboOptionTexts(Resolution),
	          (TArray<FString>{TEXT("4K (4096 x 2048)"), TEXT("8K (8192 x 4096)")}));
	EXPECT_TRUE(Slate->PickComboOptionWithText(Resolution, TEXT("8K (8192 x 4096)")));
	TSharedRef<SWidget> Format = Slate->FindWidgets<SComboBox<TSharedPtr<EOstraExportFormat>>>()[0];
	// The export formats are listed as EXR, JPG, KTX2.
	EXPECT_EQ(Slate->GetComboOptionTexts(Format), (TArray<FString>{TEXT("EXR"), TEXT("JPG"), TEXT("KTX2")}));
	EXPECT_TRUE(Slate->PickComboOptionWithText(Format, TEXT("EXR")));
	EXPECT_EQ(Tab->GetFlow().GetSelectedResolution(), EOstraRenderResolution::Res_8K);
	EXPECT_EQ(Tab->GetFlow().GetSelectedExportFormat(), EOstraExportFormat::Exr);
	Slate->Layout();
	// The header summary follows the picked resolution and format.
	EXPECT_TRUE(Slate->FindText(TEXT("8K (8192 x 4096) \u00B7 EXR")).IsValid());
	EXPECT_TRUE(Slate->PaintToPng(ScreenshotPath(TEXT("capture_tab_settings"))));
}
