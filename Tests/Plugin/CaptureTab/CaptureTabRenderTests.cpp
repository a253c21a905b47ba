// The render and publish flow on render entries the tests drive: which cameras go to the photo and
// panorama renders and in which order, the records and the export-state file around a panorama
// render, every refusal and outcome with its message, and the photos' path to their image assets.

#include "CaptureTabTestSupport.h"
#include "Capture/OstraUploadingFolders.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Widgets/Input/SButton.h"

using namespace OstraCaptureTabTest;

namespace
{
	/** Pumps the editor loop a few times, so that next-tick work runs. */
	void PumpTicks()
	{
		for (int32 Index = 0; Index < 3; ++Index)
		{
			FHostLoop::Pump();
		}
	}
} // namespace

class FCaptureRenderTest : public FCaptureTabTest
{
protected:
	/** A grid of X x Y x Z cameras named Name_x_y_z, made through the tab. */
	AOstraGridMarker* AddGrid(int32 X, int32 Y, int32 Z)
	{
		Tab->GetFlow().SetGridCounts(X, Y, Z, 500.f);
		Tab->GetFlow().CreateGrid();
		AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
		return Grid;
	}

	void SelectOnly(const TArray<AOstraCaptureMarker*>& Markers)
	{
		Tab->GetFlow().ClearSelection();
		for (AOstraCaptureMarker* Marker : Markers)
		{
			Tab->GetFlow().SetMarkerSelected(Marker, true);
		}
	}

	FOstraExportState SavedState(FString* OutStage = nullptr)
	{
		FOstraExportState State;
		FString Stage;
		LoadExportState(TEXT("a1"), State, Stage);
		if (OutStage)
		{
			*OutStage = Stage;
		}
		return State;
	}
};

TEST_F(FCaptureRenderTest, GroupsAreOrderedByNameAndIndexedByTheirPlaceInTheGrid)
{
	StartWithAsset();
	MakeTab();
	AOstraGridMarker* Big = AddGrid(3, 2, 2);
	Big->GridName = TEXT("Hall");
	Tab->GetFlow().SetSplineCameraCount(5);
	Tab->GetFlow().CreateSpline();
	AOstraSplineMarker* Spline = Tab->GetFlow().GetActiveSpline();
	AOstraGridMarker* Wide = AddGrid(8, 1, 1);
	Wide->GridX = 12;

	// Names chosen so that natural order puts the spline's group between the two grids.
	Big->ChildMarkers[7]->MarkerName = TEXT("Cam_1");
	Big->ChildMarkers[0]->MarkerName = TEXT("Cam_20");
	Spline->ChildMarkers[4]->MarkerName = TEXT("Cam_2");
	Spline->ChildMarkers[1]->MarkerName = TEXT("Cam_30");
	Spline->ChildMarkers[3]->MarkerName = TEXT("Cam_4");
	Wide->ChildMarkers[5]->MarkerName = TEXT("Cam_10");
	SelectOnly({Big->ChildMarkers[7], Big->ChildMarkers[0], Spline->ChildMarkers[4], Spline->ChildMarkers[1],
	            Spline->ChildMarkers[3], Wide->ChildMarkers[5]});
	Tab->GetFlow().StartRender();

	ASSERT_EQ(Fake->Panoramas.Num(), 1);
	EXPECT_EQ(Fake->Photos.Num(), 0);
	// Grid order within a group follows the node index; spline order follows the spline.
	EXPECT_EQ(Fake->Panoramas[0].Names, (TArray<FString>{TEXT("Cam_20"), TEXT("Cam_1"), TEXT("Cam_30"), TEXT("Cam_4"),
	                                                     TEXT("Cam_2"), TEXT("Cam_10")}));
	FString Stage;
	const FOstraExportState State = SavedState(&Stage);
	EXPECT_EQ(Stage, TEXT("rendering"));
	ASSERT_EQ(State.Markers.Num(), 6);
	const FOstraExportMarker& Node7 = State.Markers[1];
	EXPECT_EQ(Node7.GridIndex, FIntVector(1, 1, 1));
	EXPECT_EQ(Node7.NodeIndex, 10);
	EXPECT_EQ(Node7.Dims, FIntVector(3, 2, 2));
	EXPECT_EQ(Node7.GroupPath, TEXT("grid_0"));
	EXPECT_EQ(Node7.GroupName, TEXT("Hall"));
	EXPECT_EQ(Node7.OutputDir, FPaths::Combine(SavedDir(), TEXT("OstraCaptures"), TEXT("Cam_1")));
	EXPECT_TRUE(Node7.Position.Equals(Big->ChildMarkers[7]->GetActorLocation(), 1e-3));
	for (int32 K = 0; K < 3; ++K)
	{
		EXPECT_EQ(State.Markers[2 + K].GroupPath, TEXT("spline_0"));
		EXPECT_EQ(State.Markers[2 + K].GroupType, 1);
		EXPECT_EQ(State.Markers[2 + K].GridIndex, FIntVector(K, 0, 0));
		EXPECT_EQ(State.Markers[2 + K].Dims, FIntVector(3, 1, 1));
	}
	EXPECT_EQ(State.Markers[5].GroupPath, TEXT("grid_1"));
	EXPECT_EQ(State.Markers[5].Dims, FIntVector(8, 1, 1));
	EXPECT_EQ(State.Markers[5].NodeIndex, 5);
	EXPECT_EQ(State.ResolutionX, 4096);
	EXPECT_EQ(State.ProjectId, TEXT("p1"));
	EXPECT_EQ(State.OrganisationId, TEXT("o1"));
	EXPECT_TRUE(Tab->GetFlow().IsRendering());
	EXPECT_EQ(Tab->GetFlow().GetRowStatus(Big), EOstraQueueRowStatus::Rendering);
	EXPECT_EQ(Statuses.Last(), TEXT("Rendering 6 cameras... will upload when complete."));
	EXPECT_EQ(Tab->GetFlow().GetContextStatusText().ToString(), TEXT("RENDERING..."));
}

TEST_F(FCaptureRenderTest, AMixedSelectionRendersThePhotosThenThePanoramas)
{
	StartWithAsset();
	MakeTab();
	AOstraGridMarker* Grid = AddGrid(2, 1, 1);
	Tab->GetFlow().CreateMarkerAtViewport();
	AOstraCaptureMarker* Photo = Tab->GetFlow().GetQueueItems().Last()->Marker.Get();
	SelectOnly({Grid->ChildMarkers[0], Grid->ChildMarkers[1], Photo});
	Slate->Layout();
	Slate->ClickText(TEXT("Export Version: 4  (3 cameras)"));
	ASSERT_EQ(Fake->Order, TArray<FString>{TEXT("photo")});
	EXPECT_EQ(Fake->Photos[0].Names, TArray<FString>{NameOf(Photo)});
	EXPECT_EQ(Fake->Photos[0].Size, FIntPoint(4096, 2048));
	EXPECT_EQ(Fake->Photos[0].OutputRoot, FPaths::Combine(SavedDir(), TEXT("OstraSinglePhotos")));
	EXPECT_TRUE(HasStatus(TEXT("Rendering photo...")));

	// The photo batch ends (its file missing); the panoramas start on the next tick.
	Fake->Photos[0].Done({}, false);
	EXPECT_TRUE(HasStatus(FString::Printf(TEXT("Photo render failed for '%s'."), *NameOf(Photo))));
	PumpTicks();
	EXPECT_EQ(Fake->Order, (TArray<FString>{TEXT("photo"), TEXT("panorama")}));
	EXPECT_EQ(Fake->Panoramas[0].Names.Num(), 2);
	EXPECT_EQ(Tab->GetFlow().GetRowStatus(Photo), EOstraQueueRowStatus::None);
}

TEST_F(FCaptureRenderTest, RefusedClicksLeaveAResumableStateAlone)
{
	StartWithAsset();
	MakeTab();
	AOstraGridMarker* Grid = AddGrid(2, 1, 1);
	const FString Dir = FPaths::Combine(CapturesDir(), TEXT("Earlier"));
	IFileManager::Get().MakeDirectory(*Dir, true);
	WriteText(FPaths::Combine(Dir, TEXT("h_equirect.exr")), TEXT("x"));
	WriteState(TEXT("a1"), TEXT("upload_pending"), 2, {Dir});
	Tab->GetFlow().CheckForResumableExport();
	ASSERT_TRUE(Tab->GetFlow().CanResume());
	SelectOnly({Grid->ChildMarkers[0]});

	// The render manager refuses: its own words, the earlier state untouched.
	Fake->RefusePanoramas =
	    TEXT("A render is already in progress. Please wait for it to complete before starting another.");
	Tab->GetFlow().StartRender();
	EXPECT_EQ(Statuses.Last(), Fake->RefusePanoramas);
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("upload_pending"));
	EXPECT_TRUE(Tab->GetFlow().CanResume());
	EXPECT_FALSE(Tab->GetFlow().IsRendering());
	Fake->RefusePanoramas.Empty();

	// The selection does not belong together: the same.
	Subsystem->ActiveProject.OrganisationId = TEXT("o9");
	Tab->GetFlow().StartRender();
	EXPECT_EQ(Statuses.Last(), TEXT("Cannot export \u2014 the selected project does not belong to the active "
	                                "workspace. Please re-select the correct workspace, project, and asset."));
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("upload_pending"));
	Subsystem->ActiveProject.OrganisationId = TEXT("o1");

	// The previous upload of the same cameras still runs: nothing writes into its folders.
	const TArray<FString> Folders = {FPaths::Combine(SavedDir(), TEXT("OstraCaptures"), NameOf(Grid->ChildMarkers[0]))};
	FOstraUploadingFolders::Add(Folders);
	Tab->GetFlow().StartRender();
	FOstraUploadingFolders::Remove(Folders);
	EXPECT_EQ(Statuses.Last(), TEXT("Cannot render \u2014 the upload of these cameras is still running. Please wait "
	                                "for it to finish, then try again."));
	EXPECT_EQ(Fake->Panoramas.Num(), 0);
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("upload_pending"));

	// Accepted at last: the new render's state replaces the old one, which can no longer be resumed.
	Tab->GetFlow().StartRender();
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("rendering"));
	EXPECT_FALSE(Tab->GetFlow().CanResume());
}

TEST_F(FCaptureRenderTest, RenderOutcomesSetRowsMessagesAndTheStateFile)
{
	StartWithAsset();
	MakeTab();
	AOstraGridMarker* Grid = AddGrid(1, 1, 1);
	SelectOnly({Grid->ChildMarkers[0]});
	const FString Name = NameOf(Grid->ChildMarkers[0]);

	// Failure: state gone, rows cleared.
	Tab->GetFlow().StartRender();
	EXPECT_EQ(Statuses.Last(), FString::Printf(TEXT("Rendering %s... will upload when complete."), *Name));
	Tab->GetFlow().CancelRender();
	EXPECT_EQ(Fake->Cancels, 1);
	EXPECT_EQ(Statuses.Last(), TEXT("Cancelling render..."));
	EXPECT_TRUE(Tab->GetFlow().IsRendering());
	Slate->Layout();
	EXPECT_TRUE(Slate->FindText(TEXT("Cancel render")).IsValid());
	Fake->Panoramas.Last().Done(false);
	EXPECT_EQ(Statuses.Last(), TEXT("Render failed."));
	EXPECT_FALSE(Tab->GetFlow().IsRendering());
	EXPECT_EQ(Tab->GetFlow().GetRowStatus(Grid), EOstraQueueRowStatus::None);
	EXPECT_FALSE(StateExists(TEXT("a1")));

	// The asset changed during the render: the state stays, pending, for the asset of the start.
	Tab->GetFlow().StartRender();
	Subsystem->ActiveAsset.Id = TEXT("a2");
	Fake->Panoramas.Last().Done(true);
	EXPECT_EQ(Statuses.Last(), TEXT("Render complete, but the asset selection changed during render. Re-select "
	                                "the original asset to resume the upload."));
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("upload_pending"));
	EXPECT_EQ(Tab->GetFlow().GetRowStatus(Grid), EOstraQueueRowStatus::Rendered);
	Slate->Layout();
	EXPECT_TRUE(Slate->FindTextContaining(FDateTime::Now().ToString(TEXT("  \u00B7  %Y-%m-%d"))).IsValid());

	// The project changed during the render; the render is on disk, so the tab offers to resume it.
	const FString Render = FPaths::Combine(SavedDir(), TEXT("OstraCaptures"), Name, TEXT("h_equirect.exr"));
	WriteText(Render, TEXT("x"));
	Subsystem->ActiveAsset.Id = TEXT("a1");
	Tab->GetFlow().StartRender();
	Subsystem->ActiveProject.Id = TEXT("p2");
	Subsystem->ActiveAsset.ProjectId = TEXT("p2");
	Fake->Panoramas.Last().Done(true);
	EXPECT_EQ(Statuses.Last(), TEXT("Render complete, but the project selection changed during render. Re-select "
	                                "the original project and asset to resume the upload."));
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("upload_pending"));
	EXPECT_TRUE(Tab->GetFlow().CanResume());
	IFileManager::Get().Delete(*Render);

	// No asset at the start: nothing was saved, so there is nothing to resume whatever is active at the end.
	Subsystem->ActiveProject.Id = TEXT("p1");
	Subsystem->ActiveAsset.ProjectId = TEXT("p1");
	IFileManager::Get().Delete(*GetExportStatePath(TEXT("a1")));
	Subsystem->ActiveAsset.Id = TEXT("");
	Tab->GetFlow().StartRender();
	EXPECT_FALSE(StateExists(TEXT("a1")));
	Subsystem->ActiveAsset.Id = TEXT("a1");
	Fake->Panoramas.Last().Done(true);
	EXPECT_EQ(Statuses.Last(), TEXT("Render complete. No asset linked \u2014 skipping upload."));
	EXPECT_EQ(
	    Statuses.FilterByPredicate([](const FString& Line) { return Line.Contains(TEXT("asset selection changed")); })
	        .Num(),
	    1);
	EXPECT_FALSE(StateExists(TEXT("a1")));
}

TEST_F(FCaptureRenderTest, ModelExportComesFirstAndItsFailureStopsTheClick)
{
	StartWithAsset();
	MakeTab();
	AOstraGridMarker* Grid = AddGrid(1, 1, 1);
	Tab->GetFlow().CreateMarkerAtViewport();
	SelectOnly({Grid->ChildMarkers[0], Tab->GetFlow().GetQueueItems().Last()->Marker.Get()});
	Fake->bMarkedModels = true;

	Tab->GetFlow().StartRender();
	ASSERT_EQ(Fake->ModelExports.Num(), 1);
	EXPECT_TRUE(Tab->GetFlow().IsExportingModels());
	Slate->Layout();
	EXPECT_FALSE(Slate->FindButtonWithText(TEXT("Export Version: 4  (2 cameras)"))->IsEnabled());
	Tab->GetFlow().StartRender();
	EXPECT_EQ(Fake->ModelExports.Num(), 1);
	Fake->ModelExports[0](false, TEXT("A model export is already running."));
	EXPECT_EQ(Statuses.Last(), TEXT("Capture stopped, model export failed: A model export is already running."));
	EXPECT_FALSE(Tab->GetFlow().IsExportingModels());
	EXPECT_TRUE(Fake->Order.IsEmpty());

	Tab->GetFlow().StartRender();
	Fake->ModelExports[1](true, FString());
	PumpTicks();
	EXPECT_EQ(Fake->Order, (TArray<FString>{TEXT("photo")}));
}

TEST_F(FCaptureRenderTest, PhotosNeedAProjectAndStayInTheProjectTheyStartedIn)
{
	StartWithAsset();
	MakeTab();
	Tab->GetFlow().CreateMarkerAtViewport();
	AOstraCaptureMarker* Photo = Tab->GetFlow().GetQueueItems()[0]->Marker.Get();
	Photo->MarkerName = TEXT("cam_1");

	Subsystem->ActiveProject.Id = TEXT("");
	Tab->GetFlow().StartRender();
	EXPECT_EQ(Statuses.Last(), TEXT("Cannot render \u2014 select a project first."));
	EXPECT_EQ(Tab->GetFlow().GetRowStatus(Photo), EOstraQueueRowStatus::None);
	EXPECT_FALSE(StateExists(TEXT("a1")));
	EXPECT_FALSE(Tab->GetFlow().IsRendering());

	// The batch starts in p1; the cached list then belongs to p2, which has an image asset of that name.
	Subsystem->ActiveProject.Id = TEXT("p1");
	Tab->GetFlow().StartRender();
	EXPECT_EQ(Tab->GetFlow().GetRowStatus(Photo), EOstraQueueRowStatus::Rendering);
	FOstraAsset Other;
	Other.Id = TEXT("img-p2");
	Other.Name = TEXT("CAM_1");
	Other.AssetType = TEXT("image");
	Other.ProjectId = TEXT("p2");
	Subsystem->Assets = {Other};
	Subsystem->ActiveProject.Id = TEXT("p2");
	EXPECT_EQ(Tab->GetFlow().FindExistingImageAssetId(TEXT("cam_1"), TEXT("p2")), TEXT("img-p2"));
	EXPECT_EQ(Tab->GetFlow().FindExistingImageAssetId(TEXT("cam_1"), TEXT("p1")), TEXT(""));

	const FString PhotoPath = FPaths::Combine(Root, TEXT("shot.jpg"));
	WriteText(PhotoPath, TEXT("jpeg bytes"));
	const int32 Before = FHostHttp::GetNumRecordedRequests();
	Fake->Photos[0].Done({{TEXT("cam_1"), PhotoPath}}, true);
	bool bCreatedInP1 = false;
	for (int32 Index = Before; Index < FHostHttp::GetNumRecordedRequests(); ++Index)
	{
		EXPECT_FALSE(Recorded(Index).URL.Contains(TEXT("img-p2"))) << *Recorded(Index).URL;
		bCreatedInP1 |=
		    Recorded(Index).Verb == TEXT("POST") && Recorded(Index).URL.EndsWith(TEXT("projects/p1/assets"));
	}
	EXPECT_TRUE(bCreatedInP1);
}
