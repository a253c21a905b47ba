// The Video tab's render and upload run against the local review service, as a user drives it: the
// sample sequence's three cuts rendered to H.264 clips and published as versions of their own video
// assets, an upload failure left for "Resume upload", Stop, and PNG sequences that stay local.

#include "Core/OstraApiJson.h"
#include "Core/OstraLib.h"
#include "DashboardTestSupport.h"
#include "Editor.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "MoviePipelineMP4EncoderOutput.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "Process/ReviewServiceProcess.h"
#include "Video/Types/OstraVideoResumeFile.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "VideoServiceTestSupport.h"
#include "Video/Widgets/SOstraVideoTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/STextComboBox.h"

using namespace OstraDashboardTest;
using namespace OstraSubsystemTest;

/** The run's settings of a sequence, as the settings pane keeps them. */
struct FOstraVideoTabTestAccess
{
	static FOstraVideoSettings& Settings(SOstraVideoTab& Tab, const FString& SequenceAssetPath)
	{
		return Tab.GetFlow().FindOrAddSettings(SequenceAssetPath);
	}
};

namespace
{
	const TCHAR* const SequencePath = TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby");
	const TCHAR* const Cameras[] = {TEXT("Cam_Wide"), TEXT("Cam_Close"), TEXT("Cam_High")};
	const int32 CutFrames[] = {48, 24, 36};
	constexpr int32 Width = 320;
	constexpr int32 Height = 180;

	/** What ffprobe reads of a clip's video stream. */
	struct FProbe
	{
		FString Codec;
		int32 Width = 0;
		int32 Height = 0;
		FString Rate;
		int32 Frames = 0;
	};

	FProbe Probe(const FString& Path)
	{
		int32 Code = -1;
		FString Out, Err;
		EXPECT_TRUE(FPlatformProcess::ExecProcess(
		    TEXT("/usr/bin/ffprobe"),
		    *(TEXT("-v error -select_streams v:0 -count_frames -show_entries "
		           "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=nw=1 \"") +
		      Path + TEXT("\"")),
		    &Code, &Out, &Err));
		EXPECT_EQ(Code, 0) << TCHAR_TO_UTF8(*Err);
		FProbe Result;
		TArray<FString> Lines;
		Out.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			FString Key, Value;
			Line.Split(TEXT("="), &Key, &Value);
			Result.Codec = Key == TEXT("codec_name") ? Value : Result.Codec;
			Result.Width = Key == TEXT("width") ? FCString::Atoi(*Value) : Result.Width;
			Result.Height = Key == TEXT("height") ? FCString::Atoi(*Value) : Result.Height;
			Result.Rate = Key == TEXT("r_frame_rate") ? Value : Result.Rate;
			Result.Frames = Key == TEXT("nb_read_frames") ? FCString::Atoi(*Value) : Result.Frames;
		}
		return Result;
	}

	class FVideoPipelineTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			// The editor has the H.264 output's plug-in enabled: its class is registered.
			ASSERT_NE(UMoviePipelineMP4EncoderOutput::StaticClass(), nullptr);
			FHostHttp::UseRealTransport();
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")))));
			ServiceData = FPaths::Combine(Root, TEXT("Service"));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
			ASSERT_NO_FATAL_FAILURE(StartSignedInToService(Service.GetPort()));
			ASSERT_NO_FATAL_FAILURE(OstraVideoServiceTest::OpenHarbourOnSavedSampleLevel(Subsystem));
			Subsystem->OnStatus.AddLambda([this](FString Line) { Status.Add(Line); });
		}

		void TearDown() override
		{
			Slate.Reset();
			Tab.Reset();
			FHostEditor::Shutdown();
			Service.Stop();
			DashboardTest::TearDown();
		}

		std::string Control(const std::string& Verb, const std::string& Path, const std::string& Body)
		{
			return ServiceControl(Service.GetPort(), Verb, Path, Body);
		}

		/** The project's assets into the subsystem's list, as the Project tab leaves them. */
		TArray<FOstraAsset> FetchAssets() { return OstraVideoServiceTest::FetchHarbourAssets(Subsystem); }

		/** The project's video asset of a cut, as the service lists it now. */
		FOstraAsset CutAsset(const TCHAR* Camera)
		{
			const FString Name = FString::Printf(TEXT("SEQ_Lobby-%s"), Camera);
			for (const FOstraAsset& Asset : FetchAssets())
			{
				if (Asset.Name == Name && Asset.AssetType == TEXT("video"))
				{
					return Asset;
				}
			}
			return FOstraAsset();
		}

		TArray<FOstraVersion> Versions(const FString& AssetId)
		{
			TArray<FOstraVersion> Out;
			EXPECT_TRUE(FHostLoop::Await<TArray<FOstraVersion>>(
			    [this, AssetId](auto Done) { Subsystem->FetchVersionsAsync(AssetId, Done); }, Out));
			return Out;
		}

		/** Opens the tab, selects the sample sequence and picks small, quick render settings. */
		void OpenAndSelect()
		{
			Tab = SNew(SOstraVideoTab);
			Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(1300, 1000));
			Slate->Tick();
			Slate->Layout();
			ASSERT_TRUE(Slate->ClickText(TEXT("SEQ_Lobby")));
			Slate->Tick();
			Slate->Layout();
			ASSERT_TRUE(Pick(1, TEXT("24 fps")));
			// Smaller than any entry of the pane: the clips stay quick to render on a small machine.
			FOstraVideoTabTestAccess::Settings(*Tab, SequencePath).Resolution = FIntPoint(Width, Height);
		}

		bool Pick(int32 Combo, const FString& Entry)
		{
			const TSharedPtr<STextComboBox> Box = Slate->FindWidget<STextComboBox>(Combo);
			const bool bPicked = Box.IsValid() && Slate->PickComboOptionWithText(Box.ToSharedRef(), Entry);
			Slate->Tick();
			return bPicked;
		}

		/** The footer button's label: "Stop" while rendering, else the render label with its count. */
		FString ButtonText()
		{
			return Slate->FindText(TEXT("Stop")).IsValid() ? FString(TEXT("Stop"))
			                                               : TextOf(Slate->FindTextContaining(TEXT("clips)")));
		}

		/** Pumps the editor loop, ticking the tab, until a run's last line; true when it is Line. */
		bool PumpUntilStatus(const FString& Line, double Seconds = 300.0)
		{
			FHostLoop::PumpUntil(
			    [this, &Line]
			    {
				    Slate->Tick();
				    return Status.ContainsByPredicate(
				        [&Line](const FString& Said) {
					        return Said == Line || Said.StartsWith(TEXT("Video upload")) ||
					               Said.StartsWith(TEXT("No clips uploaded"));
				        });
			    },
			    Seconds);
			return Status.Contains(Line);
		}

		/** Saves the tab as a screenshot and reads the saved file back at the footer button's centre. */
		FColor ShootAndReadButton(const FString& Name)
		{
			const FString Path = ScreenshotPath(Name);
			EXPECT_TRUE(Slate->PaintToPng(Path));
			FImage Shot;
			EXPECT_TRUE(FImageUtils::LoadImage(*Path, Shot));
			const TSharedPtr<SButton> Button = Slate->FindButtonWithText(ButtonText());
			if (!Button.IsValid() || Shot.SizeX == 0)
			{
				ADD_FAILURE() << "no footer button in " << TCHAR_TO_UTF8(*Name);
				return FColor();
			}
			const FSlateRect Rect = Slate->GetRect(Button.ToSharedRef());
			// A point inside the button, left of its label.
			const int32 X = int32(Rect.Left) + 6;
			const int32 Y = int32((Rect.Top + Rect.Bottom) / 2);
			return Shot.AsBGRA8()[Y * Shot.SizeX + X];
		}

		static FString ClipPath(int32 Cut, int32 Version = 1)
		{
			return FPaths::Combine(FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("SEQ_Lobby")),
			                       FString::Printf(TEXT("SEQ_Lobby_Cut%d_v%d.mp4"), Cut + 1, Version));
		}

		int32 CountStatus(const FString& Prefix) const
		{
			return Status.FilterByPredicate([&Prefix](const FString& Line) { return Line.StartsWith(Prefix); }).Num();
		}

		OstraReview::FServiceProcess Service;
		FString ServiceData;
		TArray<FString> Status;
		TSharedPtr<SOstraVideoTab> Tab;
		TUniquePtr<FHostSlate> Slate;
	};
} // namespace

TEST_F(FVideoPipelineTest, PublishesEachCutAsAVersionOfItsOwnAssetAndResumesOnlyTheClipWhoseUploadFailed)
{
	// The close-up's asset exists already; staging its next version fails once.
	FOstraAsset Close;
	ASSERT_TRUE(FHostLoop::Await<FOstraAsset>(
	    [this](auto Done)
	    { Subsystem->CreateAssetAsync(TEXT("prj-harbour"), TEXT("SEQ_Lobby-Cam_Close"), TEXT("video"), Done); },
	    Close));
	const std::string Fault = "{\"path\": \"/ostra/assets/" + std::string(TCHAR_TO_UTF8(*Close.Id)) +
	                          "/versions\", \"method\": \"POST\", \"status\": 500, \"count\": 1}";
	Control("POST", "/_control/faults", Fault);

	OpenAndSelect();
	EXPECT_EQ(ButtonText(), TEXT("Render & Upload (3 clips)"));
	EXPECT_TRUE(PixelNear(ShootAndReadButton(TEXT("VideoRunReady")), Srgb(0xEF, 0x52, 0x23)));
	ASSERT_TRUE(Slate->ClickText(TEXT("Render & Upload (3 clips)")));
	ASSERT_TRUE(FHostLoop::PumpUntil(
	    [this]
	    {
		    Slate->Tick();
		    return Status.Contains(TEXT("Rendering 3 cameras for 'SEQ_Lobby'... will upload when complete."));
	    },
	    60.0));
	EXPECT_EQ(ButtonText(), TEXT("Stop"));
	EXPECT_TRUE(PixelNear(ShootAndReadButton(TEXT("VideoRunRendering")), Srgb(0x4A, 0x49, 0x48)));

	ASSERT_TRUE(PumpUntilStatus(TEXT("Video upload finished with errors \u2014 some versions may not have saved.")))
	    << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	EXPECT_EQ(CountStatus(TEXT("Uploading 3 clips...")), 1);
	EXPECT_EQ(CountStatus(TEXT("Could not")), 0) << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	EXPECT_EQ(CountStatus(TEXT("Render failed")), 0);

	// Each clip shows its own cut: H.264 at the chosen size and rate, as many frames as the cut is long.
	for (int32 Cut = 0; Cut < 3; ++Cut)
	{
		const FProbe Clip = Probe(ClipPath(Cut));
		EXPECT_EQ(Clip.Codec, TEXT("h264")) << Cut;
		EXPECT_EQ(Clip.Width, Width);
		EXPECT_EQ(Clip.Height, Height);
		EXPECT_EQ(Clip.Rate, TEXT("24/1"));
		EXPECT_EQ(Clip.Frames, CutFrames[Cut]) << Cut;
	}
	// The wide and the high cut are each version 1 of their own asset, the stored file the rendered clip.
	for (const int32 Cut : {0, 2})
	{
		const FOstraAsset Asset = CutAsset(Cameras[Cut]);
		ASSERT_FALSE(Asset.Id.IsEmpty()) << TCHAR_TO_UTF8(Cameras[Cut]);
		EXPECT_EQ(Asset.LatestVersion, 1);
		const TArray<FOstraVersion> Listed = Versions(Asset.Id);
		ASSERT_EQ(Listed.Num(), 1);
		FString Hash, Error;
		ASSERT_TRUE(FOstraLib::ContentHashFile(ClipPath(Cut), Hash, Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(Listed[0].Kind, TEXT("video"));
		EXPECT_EQ(Listed[0].Hash, Hash);
		EXPECT_EQ(Listed[0].File, Hash + TEXT(".mp4"));
		const FString Stored =
		    FPaths::Combine(ServiceData, TEXT("storage"),
		                    FOstraApiJson::VersionStoragePath(TEXT("prj-harbour"), Listed[0], Listed[0].File));
		EXPECT_EQ(IFileManager::Get().FileSize(*Stored), IFileManager::Get().FileSize(*ClipPath(Cut)));
		// Each carries a still of its own cut as its thumbnail.
		EXPECT_EQ(Listed[0].Thumbnail, Hash + TEXT("_thumb.jpg"));
		const FString Thumbnail =
		    FPaths::Combine(ServiceData, TEXT("storage"),
		                    FOstraApiJson::VersionStoragePath(TEXT("prj-harbour"), Listed[0], Listed[0].Thumbnail));
		EXPECT_GT(IFileManager::Get().FileSize(*Thumbnail), 0) << TCHAR_TO_UTF8(*Thumbnail);
	}
	EXPECT_EQ(CutAsset(TEXT("Cam_Close")).LatestVersion, 0);
	EXPECT_EQ(OstraVideoServiceTest::StagedFolders(), TArray<FString>());
	// Only the close-up is left to resume.
	TArray<FOstraVideoClipJob> Pending;
	ASSERT_TRUE(FOstraVideoResumeFile::LoadPending(
	    SequencePath, FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("SEQ_Lobby")), Pending));
	ASSERT_EQ(Pending.Num(), 1);
	EXPECT_EQ(Pending[0].CameraActorName, TEXT("Cam_Close"));
	FetchAssets();
	Slate->Tick();
	EXPECT_EQ(TextOf(Slate->FindTextContaining(TEXT("clip(s) selected"))),
	          TEXT("VERSION 1 \u2192 2 \u00B7 3 clip(s) selected"));
	EXPECT_TRUE(PixelNear(ShootAndReadButton(TEXT("VideoRunPublished")), Srgb(0xEF, 0x52, 0x23)));

	// A second actor playing the same sequence lists it twice; the reopened tab offers the resume.
	GEditor->GetEditorWorldContext().World()->SpawnActor<ALevelSequenceActor>()->SetSequence(
	    FindObject<ULevelSequence>(nullptr, SequencePath));
	Slate.Reset();
	Tab.Reset();
	Status.Reset();
	OpenAndSelect();
	ASSERT_TRUE(Slate->FindText(TEXT("Resume upload")).IsValid());
	Slate->PaintToPng(ScreenshotPath(TEXT("VideoRunResume")));
	ASSERT_TRUE(Slate->ClickText(TEXT("Resume upload")));
	ASSERT_TRUE(PumpUntilStatus(TEXT("Video upload complete."), 120.0))
	    << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	EXPECT_EQ(Status, (TArray<FString>{TEXT("Resuming video upload..."), TEXT("Uploading clip..."),
	                                   TEXT("Video upload complete.")}));
	EXPECT_FALSE(Slate->FindText(TEXT("Resume upload")).IsValid());
	for (int32 Cut = 0; Cut < 3; ++Cut)
	{
		EXPECT_EQ(Versions(CutAsset(Cameras[Cut]).Id).Num(), 1) << TCHAR_TO_UTF8(Cameras[Cut]);
	}
	EXPECT_FALSE(FPaths::FileExists(FOstraVideoResumeFile::GetPath(SequencePath)));
	EXPECT_EQ(OstraVideoServiceTest::StagedFolders(), TArray<FString>());
}

TEST_F(FVideoPipelineTest, StopEndsTheRunAndNothingOfItIsPublishedOrLeftToResume)
{
	OpenAndSelect();
	ASSERT_TRUE(Slate->ClickText(TEXT("Render & Upload (3 clips)")));
	// The first cut has rendered and been staged once its clip is listed for resume.
	const FString ResumeFile = FOstraVideoResumeFile::GetPath(SequencePath);
	ASSERT_TRUE(FHostLoop::PumpUntil(
	    [this, &ResumeFile]
	    {
		    Slate->Tick();
		    return FPaths::FileExists(ResumeFile);
	    },
	    300.0));
	EXPECT_EQ(OstraVideoServiceTest::StagedFolders().Num(), 1);
	ASSERT_TRUE(Slate->ClickText(TEXT("Stop")));
	Slate->Tick();
	EXPECT_EQ(ButtonText(), TEXT("Render & Upload (3 clips)"));
	// Long enough for the render chain to reach every remaining cut.
	UMoviePipelineQueueEngineSubsystem* Queue = GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
	FHostLoop::PumpUntil(
	    [this]
	    {
		    Slate->Tick();
		    return false;
	    },
	    3.0);
	EXPECT_FALSE(Queue->IsRendering());
	EXPECT_TRUE(Status.Contains(TEXT("Render stopped.")));
	EXPECT_EQ(CountStatus(TEXT("Uploading")), 0) << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	EXPECT_EQ(CountStatus(TEXT("Render failed")), 0);
	EXPECT_FALSE(FPaths::FileExists(ClipPath(2))) << "the last cut never started";
	EXPECT_FALSE(FPaths::FileExists(ResumeFile));
	EXPECT_EQ(OstraVideoServiceTest::StagedFolders(), TArray<FString>());
	for (const TCHAR* Camera : Cameras)
	{
		EXPECT_EQ(CutAsset(Camera).LatestVersion, 0) << TCHAR_TO_UTF8(Camera);
	}
}

TEST_F(FVideoPipelineTest, APngSequenceRendersItsFramesAndSaysWhyItIsNotUploaded)
{
	OpenAndSelect();
	ASSERT_TRUE(Pick(2, TEXT("PNG sequence")));
	// Only the close-up, the shortest cut.
	for (const TCHAR* Label : {TEXT("Cut 1 \u00B7 Cam_Wide"), TEXT("Cut 3 \u00B7 Cam_High")})
	{
		const FSlateRect Rect = Slate->GetRect(Slate->FindText(Label).ToSharedRef());
		ASSERT_TRUE(Slate->ClickAt(FVector2D(Rect.Left - 17, (Rect.Top + Rect.Bottom) / 2)));
		Slate->Tick();
	}
	ASSERT_TRUE(Slate->ClickText(TEXT("Render (1 clips)")));
	const FString Reason = TEXT("PNG sequences are not uploaded: a video version holds one clip file.");
	ASSERT_TRUE(FHostLoop::PumpUntil(
	    [this, &Reason]
	    {
		    Slate->Tick();
		    return Status.ContainsByPredicate([&Reason](const FString& Line) { return Line.StartsWith(Reason); });
	    },
	    300.0))
	    << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	TArray<FString> Frames;
	IFileManager::Get().FindFiles(
	    Frames, *(FOstraVideoResumeFile::GetSequenceOutputDir(TEXT("SEQ_Lobby")) / TEXT("*.png")), true, false);
	EXPECT_EQ(Frames.Num(), 24);
	EXPECT_EQ(CountStatus(TEXT("Could not")), 0) << TCHAR_TO_UTF8(*FString::Join(Status, TEXT("\n")));
	EXPECT_EQ(CountStatus(TEXT("Uploading")), 0);
	EXPECT_FALSE(FPaths::FileExists(FOstraVideoResumeFile::GetPath(SequencePath)));
	EXPECT_EQ(CutAsset(TEXT("Cam_Close")).LatestVersion, 0);
}
