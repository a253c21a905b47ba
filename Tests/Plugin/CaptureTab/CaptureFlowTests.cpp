// The capture flow without its tab: completions that arrive after the flow is gone still settle what
// belongs to the render or the photo (its state file, its folders, its file), and touch nothing of the flow.

#include "CaptureTabTestSupport.h"
#include "Capture/OstraUploadingFolders.h"
#include "HAL/FileManager.h"
#include "Host/HostHttp.h"
#include "Host/HostLoop.h"

using namespace OstraCaptureTabTest;

class FCaptureFlowTest : public FCaptureTabTest
{
protected:
	void TearDown() override
	{
		Flow.Reset();
		FCaptureTabTest::TearDown();
	}

	TSharedPtr<FOstraCaptureFlow> Flow;
};

TEST_F(FCaptureFlowTest, APanoramaRenderEndingAfterTheFlowIsGoneIsStillSavedAndItsFoldersFreed)
{
	StartWithAsset();
	Flow = MakeShared<FOstraCaptureFlow>();
	Flow->SetGridCounts(1, 1, 1, 500.f);
	Flow->CreateGrid();
	ASSERT_NE(Flow->GetActiveGrid(), nullptr);
	const TArray<FString> Folders = {FPaths::Combine(CapturesDir(), NameOf(Flow->GetActiveGrid()->ChildMarkers[0]))};
	Flow->StartRender();
	ASSERT_EQ(Fake->Panoramas.Num(), 1);
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("rendering"));

	// The tab closed during the render: the render is still the user's, saved for a resume and sent up.
	const TWeakPtr<FOstraCaptureFlow> Gone = Flow;
	Flow.Reset();
	ASSERT_FALSE(Gone.IsValid());
	Fake->Panoramas[0].Done(true);
	EXPECT_EQ(StageOf(TEXT("a1")), TEXT("upload_pending"));
	EXPECT_TRUE(HasStatus(TEXT("Tiling panoramas and uploading...")));
	// Nothing was rendered into the folder, so its upload ends at once, and the folder is free again.
	EXPECT_NE(Statuses.Last(), TEXT("Tiling panoramas and uploading..."));
	EXPECT_NE(Statuses.Last(), TEXT("Export complete."));
	EXPECT_FALSE(FOstraUploadingFolders::IsAnyUploading(Folders));
}

TEST_F(FCaptureFlowTest, APhotoWhoseAssetArrivesAfterTheFlowIsGoneIsCleanedUp)
{
	StartWithAsset();
	Flow = MakeShared<FOstraCaptureFlow>();
	Flow->CreateMarkerAtViewport();
	ASSERT_EQ(Flow->GetQueueItems().Num(), 1);
	Flow->GetQueueItems()[0]->Marker->MarkerName = TEXT("cam_1");
	Flow->StartRender();
	ASSERT_EQ(Fake->Photos.Num(), 1);

	const FString PhotoPath = FPaths::Combine(Root, TEXT("shot.jpg"));
	WriteText(PhotoPath, TEXT("jpeg bytes"));
	Fake->Photos[0].Done({{TEXT("cam_1"), PhotoPath}}, true);
	const TArray<int32> Pending = FHostHttp::GetPendingRequests();
	ASSERT_EQ(Pending.Num(), 1);
	EXPECT_TRUE(Recorded(Pending[0]).URL.EndsWith(TEXT("projects/p1/assets")));

	Flow.Reset();
	const uint64 Completed = FHostHttp::GetNumCompleted();
	ASSERT_TRUE(FHostHttp::Reply(Pending[0], FHostHttpScriptedReply::Json(500, TEXT("{}"))));
	ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Completed + 1));
	EXPECT_EQ(Statuses.Last(), TEXT("Failed to create asset for 'cam_1'."));
	EXPECT_FALSE(FPaths::FileExists(PhotoPath));
}
