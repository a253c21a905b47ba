// The video flow without its tab, against the local review service: a flow released while its requests
// are out does nothing when they come back, except the housekeeping of an upload, and a resume
// publishes each listed clip once.

#include "Engine/Engine.h"
#include "Host/HostPlugins.h"
#include "Misc/FileHelper.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "Process/ReviewServiceProcess.h"
#include "SubsystemTestSupport.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "VideoServiceTestSupport.h"
#include "Video/Types/OstraVideoResumeFile.h"

using namespace OstraSubsystemTest;

namespace
{
	const TCHAR* const SequencePath = TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby");

	class FVideoFlowTest : public SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			// The companion library, which hashes the clips, is found through the plug-in as the editor mounts it.
			ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
			FHostHttp::UseRealTransport();
			ServiceData = FPaths::Combine(Root, TEXT("Service"));
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*ServiceData)));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
			ASSERT_NO_FATAL_FAILURE(StartSignedInToService(Service.GetPort()));
			ASSERT_NO_FATAL_FAILURE(OstraVideoServiceTest::OpenHarbourOnSavedSampleLevel(Subsystem));
			Subsystem->OnStatus.AddLambda([this](FString Line) { Status.Add(Line); });

			Flow = MakeShared<FOstraVideoFlow>();
			Flow->Rescan();
			const int32 Lobby = Flow->FindSequenceIndex(SequencePath);
			ASSERT_NE(Lobby, INDEX_NONE);
			Flow->Select(Lobby);
		}

		void TearDown() override
		{
			Flow.Reset();
			FHostEditor::Shutdown();
			Service.Stop();
			FHostPlugins::UnmountAll();
			SubsystemTest::TearDown();
		}

		/** The project's assets into the subsystem's list, as the Project tab leaves them. */
		TArray<FOstraAsset> FetchAssets() { return OstraVideoServiceTest::FetchHarbourAssets(Subsystem); }

		/** The names of the project's video assets of the sample sequence's cuts. */
		TArray<FString> CutAssetNames()
		{
			TArray<FString> Names;
			for (const FOstraAsset& Asset : FetchAssets())
			{
				if (Asset.AssetType == TEXT("video") && Asset.Name.StartsWith(TEXT("SEQ_Lobby-")))
				{
					Names.Add(Asset.Name);
				}
			}
			Names.Sort();
			return Names;
		}

		OstraReview::FServiceProcess Service;
		FString ServiceData;
		TArray<FString> Status;
		TSharedPtr<FOstraVideoFlow> Flow;
	};
} // namespace

TEST_F(FVideoFlowTest, AFlowReleasedWhileItsCutAssetsAreMadeStartsNoRender)
{
	Flow->StartRun();
	ASSERT_TRUE(Flow->IsRendering());
	ASSERT_GT(FHostHttp::GetNumInFlight(), 0);
	Flow.Reset();
	ASSERT_TRUE(FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
	// The requests went out and were answered; nothing of the run follows them.
	FHostLoop::PumpUntil([] { return false; }, 0.5);
	EXPECT_EQ(CutAssetNames(),
	          (TArray<FString>{TEXT("SEQ_Lobby-Cam_Close"), TEXT("SEQ_Lobby-Cam_High"), TEXT("SEQ_Lobby-Cam_Wide")}));
	EXPECT_EQ(Status, TArray<FString>()) << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	EXPECT_FALSE(GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>()->IsRendering());
	TArray<FString> Clips;
	IFileManager::Get().FindFiles(Clips, *(FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("SEQ_Lobby")) / TEXT("*")),
	                              true, false);
	EXPECT_EQ(Clips, TArray<FString>());
}

TEST_F(FVideoFlowTest, AResumePublishesEachClipOnceAndTidiesUpAfterItsFlowIsGone)
{
	FOstraAsset Close;
	ASSERT_TRUE(FHostLoop::Await<FOstraAsset>(
	    [this](auto Done)
	    { Subsystem->CreateAssetAsync(TEXT("prj-harbour"), TEXT("SEQ_Lobby-Cam_Close"), TEXT("video"), Done); },
	    Close));
	FetchAssets();
	// A clip that rendered but was not uploaded, as a run that failed to upload it leaves it.
	FOstraVideoClipJob Job;
	Job.SequenceAssetPath = SequencePath;
	Job.CutIndex = 1;
	Job.CameraActorName = TEXT("Cam_Close");
	Job.StartFrame = 48;
	Job.EndFrame = 72;
	Job.Status = 1;
	Job.OutputFilePath = FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("SEQ_Lobby")) / TEXT("SEQ_Lobby_Cut2_v1.mp4");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("a rendered clip"), *Job.OutputFilePath));
	ASSERT_TRUE(FOstraVideoResumeFile::Save(SequencePath, EOstraVideoCodec::H264_MP4, {Job}, {}));

	Flow->CheckForResumableUpload();
	ASSERT_TRUE(Flow->HasResumableUpload());
	// The resume file lists the clip until its upload ends: asking again meanwhile publishes nothing more.
	Flow->ResumeUpload();
	Flow->ResumeUpload();
	EXPECT_FALSE(Flow->HasResumableUpload());
	ASSERT_GT(FHostHttp::GetNumInFlight(), 0) << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	Flow.Reset();

	const FString ResumeFile = FOstraVideoResumeFile::GetPath(SequencePath);
	ASSERT_TRUE(FHostLoop::PumpUntil(
	    [&ResumeFile] { return FHostHttp::GetNumInFlight() == 0 && !FPaths::FileExists(ResumeFile); }, 60.0));
	TArray<FOstraVersion> Versions;
	ASSERT_TRUE(FHostLoop::Await<TArray<FOstraVersion>>(
	    [this, &Close](auto Done) { Subsystem->FetchVersionsAsync(Close.Id, Done); }, Versions));
	ASSERT_EQ(Versions.Num(), 1);
	EXPECT_EQ(Versions[0].Kind, TEXT("video"));
	EXPECT_EQ(OstraVideoServiceTest::StagedFolders(), TArray<FString>());
	// A flow that is gone says nothing of how its upload ended.
	EXPECT_EQ(Status, (TArray<FString>{TEXT("Resuming video upload..."), TEXT("Uploading clip...")}));
}
