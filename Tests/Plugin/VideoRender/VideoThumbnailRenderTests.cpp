// A cut's thumbnail: one frame from the middle of the cut, as a PNG in the cut's own thumbnail folder.

#include "VideoRenderTestSupport.h"

#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MoviePipelineQueueEngineSubsystem.h"

using namespace OstraVideoRenderTest;

TEST_F(VideoRenderTest, AThumbnailIsTheMiddleFrameOfItsCutReportedOnce)
{
	const FString ThumbFolder = FPaths::ConvertRelativePathToFull(FPaths::Combine(OutputFolder, TEXT("thumb_1")));
	const struct
	{
		int32 Start;
		int32 End;
		const TCHAR* File;
	} Cases[] = {
	    {48, 72, TEXT("thumb.0060.png")},
	    // A cut that does not end after its start gives its first frame.
	    {50, 40, TEXT("thumb.0050.png")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.File));
		// A thumbnail left from an earlier render goes; other files of the folder stay.
		IFileManager::Get().MakeDirectory(*ThumbFolder, true);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("old"), *FPaths::Combine(ThumbFolder, TEXT("thumb.0001.png"))));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("keep"), *FPaths::Combine(ThumbFolder, TEXT("notes.txt"))));

		TArray<FString> Reports;
		FString Error;
		ASSERT_TRUE(FOstraVideoRenderManager::RenderThumbnail(
		    Sequence, Case.Start, Case.End, 1, OutputFolder, Error,
		    [&Reports](bool bSuccess, const FString& Path)
		    { Reports.Add(FString::Printf(TEXT("%d %s"), bSuccess ? 1 : 0, *Path)); }))
		    << TCHAR_TO_UTF8(*Error);
		EXPECT_TRUE(Reports.IsEmpty());
		ASSERT_TRUE(FHostLoop::PumpUntil([&Reports] { return Reports.Num() > 0; }, 60.0));
		for (int32 Tick = 0; Tick < 3; ++Tick)
		{
			FHostLoop::Pump();
		}
		EXPECT_EQ(Reports, (TArray<FString>{TEXT("1 ") + FPaths::Combine(ThumbFolder, Case.File)}));
		TArray<FString> Files;
		IFileManager::Get().FindFiles(Files, *FPaths::Combine(ThumbFolder, TEXT("*")), true, false);
		Files.Sort();
		EXPECT_EQ(Files, (TArray<FString>{TEXT("notes.txt"), Case.File}));
		EXPECT_TRUE(GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>()->GetQueue()->GetJobs().IsEmpty());
	}
}
