/*
 * Each test gets a fresh temporary root with its own project, a reloaded host config, a reset loop
 * and a started editor, with the sample level loaded and saved. SetUp then loads SEQ_Lobby, takes
 * its three cuts and collects the subsystem's status lines into Statuses. Render passes RenderCuts
 * callbacks that append to Record the event text, the loop frame, the finished job and the
 * executor. WaitForFinished pumps until enough jobs have finished. ProbeClip reads a written
 * file's first video stream through ffprobe. TearDown shuts the editor down before deleting the
 * root.
 */
#include "VideoRenderTestSupport.h"

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostLoop.h"
#include "Host/HostProject.h"
#include "Host/HostSampleLevel.h"
#include "LevelSequence.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"
#include "Video/Discovery/OstraSequenceDiscovery.h"

namespace OstraVideoRenderTest
{
	void VideoRenderTest::SetUp()
	{
		// CreateTempFilename yields a unique name under the build's Testing folder, so each run's
		// files stay apart.
		Root =
		    FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("VideoRender"));
		IFileManager::Get().MakeDirectory(*Root, true);
		// The project directory is set first, so the config reload and editor start that follow
		// work against the new project.
		FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("Project")));
		FHostConfig::ReloadFromDisk();
		FHostLoop::Reset();
		FHostEditor::Start();
		FString Error;
		ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
		// The level is saved because RenderCuts refuses an unsaved map; see the refused-start
		// test.
		ASSERT_TRUE(FHostSampleLevel::SaveEditorLevel(&Error)) << TCHAR_TO_UTF8(*Error);
		Sequence = LoadObject<ULevelSequence>(nullptr, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby"));
		ASSERT_NE(Sequence, nullptr);
		Cuts = FOstraSequenceDiscovery::BuildSequenceInfo(Sequence).Cuts;
		// Tests index Cuts[0] to Cuts[2] directly, so exactly three cuts must be found.
		ASSERT_EQ(Cuts.Num(), 3);
		OutputFolder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraVideo"), TEXT("SEQ_Lobby"));
		if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
		{
			Subsystem->OnStatus.AddLambda([this](FString Line) { Statuses.Add(Line); });
		}
	}

	void VideoRenderTest::TearDown()
	{
		// The editor is shut down before Root is deleted, and the loop is reset again for the next
		// test.
		FHostEditor::Shutdown();
		FHostLoop::Reset();
		IFileManager::Get().DeleteDirectory(*Root, false, true);
	}

	bool VideoRenderTest::Render(const TArray<FOstraCutInfo>& InCuts, const FOstraVideoSettings& Settings,
	                             const TMap<int32, int32>& Versions, FString& OutError,
	                             TSharedPtr<FOstraVideoRenderStop> Stop)
	{
		// Each callback appends one event and one frame, which keeps Events and Frames
		// index-aligned.
		FChainRecord* R = &Record;
		return FOstraVideoRenderManager::RenderCuts(
		    Sequence, InCuts, Settings, OutputFolder, Versions, OutError,
		    [R](const FOstraVideoClipJob& Clip)
		    {
			    R->Events.Add(FString::Printf(TEXT("start %d"), Clip.CutIndex));
			    R->Frames.Add(FHostLoop::GetFrameCount());
		    },
		    [R](const FOstraVideoClipJob& Clip)
		    {
			    R->Events.Add(FString::Printf(TEXT("finish %d %d"), Clip.CutIndex, Clip.Status));
			    R->Frames.Add(FHostLoop::GetFrameCount());
			    R->Finished.Add(Clip);
		    },
		    [R](UMoviePipelineExecutorBase* Executor)
		    {
			    // The number is the count of executors before this one, so it numbers executors
			    // and not cuts: the first executor is "exec 0" even when it renders cut 1.
			    R->Events.Add(FString::Printf(TEXT("exec %d"), R->Executors.Num()));
			    R->Frames.Add(FHostLoop::GetFrameCount());
			    R->Executors.Add(Executor);
		    },
		    MoveTemp(Stop));
	}

	bool VideoRenderTest::WaitForFinished(int32 Count)
	{
		// The limit is 60 seconds.
		return FHostLoop::PumpUntil([this, Count] { return Record.Finished.Num() >= Count; }, 60.0);
	}

	FOstraVideoSettings VideoRenderTest::SmallSettings(EOstraVideoCodec Codec)
	{
		FOstraVideoSettings Settings;
		Settings.Resolution = FIntPoint(64, 36);
		Settings.FrameRate = 24;
		Settings.Codec = Codec;
		Settings.QualityBitrateMbps = 2;
		return Settings;
	}

	FClipFacts ProbeClip(const FString& Path)
	{
		FClipFacts Facts;
		int32 Code = -1;
		FString Out;
		FString Err;
		// Restricts output to the first video stream. -count_frames decodes the stream to fill
		// nb_read_frames, and the default writer prints one key=value line per field without
		// section wrappers.
		const FString Params = FString::Printf(TEXT("-v error -select_streams v:0 -count_frames -show_entries "
		                                            "stream=codec_name,width,height,r_frame_rate,nb_read_frames "
		                                            "-of default=noprint_wrappers=1 \"%s\""),
		                                       *Path);
		// When ffprobe fails to launch or exits non-zero, a non-fatal failure is recorded and
		// default facts are returned: zeros and empty strings. The caller's comparisons then fail
		// rather than crash.
		if (!FPlatformProcess::ExecProcess(TEXT("ffprobe"), *Params, &Code, &Out, &Err) || Code != 0)
		{
			ADD_FAILURE() << "ffprobe failed on " << TCHAR_TO_UTF8(*Path) << ": " << TCHAR_TO_UTF8(*Err);
			return Facts;
		}
		TArray<FString> Lines;
		Out.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			FString Key;
			FString Value;
			// Splits at the first '=' and skips lines without one; Atoi gives 0 for a non-numeric
			// value.
			if (!Line.Split(TEXT("="), &Key, &Value))
			{
				continue;
			}
			if (Key == TEXT("codec_name"))
			{
				Facts.Codec = Value;
			}
			else if (Key == TEXT("width"))
			{
				Facts.Width = FCString::Atoi(*Value);
			}
			else if (Key == TEXT("height"))
			{
				Facts.Height = FCString::Atoi(*Value);
			}
			else if (Key == TEXT("r_frame_rate"))
			{
				Facts.FrameRate = Value;
			}
			else if (Key == TEXT("nb_read_frames"))
			{
				Facts.Frames = FCString::Atoi(*Value);
			}
		}
		return Facts;
	}
} // namespace OstraVideoRenderTest
