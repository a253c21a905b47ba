#include "VideoStep.h"

#include "Core/OstraEditorSubsystem.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "Host/HostPipedProcess.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostSlate.h"
#include "MainJobDriver.h"
#include "Misc/Paths.h"
#include "MoviePipelineMP4EncoderOutput.h"
#include "Video/Flow/OstraVideoFlow.h"
#include "Video/Widgets/SOstraVideoTab.h"
#include "Widgets/Input/STextComboBox.h"

#include <cstdio>

/** The render settings of a sequence, as the tab's settings pane keeps them. */
struct FOstraVideoTabTestAccess
{
	static FOstraVideoSettings& Settings(SOstraVideoTab& Tab, const FString& SequenceAssetPath)
	{
		return Tab.GetFlow().FindOrAddSettings(SequenceAssetPath);
	}
};

namespace
{
	const TCHAR* const Queued = TEXT("Rendering 3 cameras for 'SEQ_Lobby'... will upload when complete.");
	const TCHAR* const Done = TEXT("Video upload complete \u2014 3 camera assets updated.");
	const TCHAR* const Failed = TEXT("Video upload finished with errors \u2014 some versions may not have saved.");

	using Driver = FMainJobDriver;

	bool Pick(FHostSlate& Slate, int32 Combo, const FString& Entry)
	{
		const TSharedPtr<STextComboBox> Box = Slate.FindWidget<STextComboBox>(Combo);
		const bool bPicked = Box.IsValid() && Slate.PickComboOptionWithText(Box.ToSharedRef(), Entry);
		Slate.Tick();
		return bPicked;
	}

	/** Writes the clip's first frame as a PNG with ffmpeg (an argument vector, no shell). */
	bool SaveFirstFrame(const FString& Clip, const FString& Png)
	{
		FString Error;
		const TUniquePtr<FHostPipedProcess> Ffmpeg =
		    FHostPipedProcess::Start(TEXT("ffmpeg"),
		                             {TEXT("-hide_banner"), TEXT("-loglevel"), TEXT("error"), TEXT("-y"), TEXT("-i"),
		                              TEXT("file:") + Clip, TEXT("-frames:v"), TEXT("1"), TEXT("file:") + Png},
		                             Error);
		if (!Ffmpeg)
		{
			return Driver::Fail(Error);
		}
		const int32 Code = Ffmpeg->CloseAndWait();
		if (Code != 0)
		{
			Driver::Fail(TEXT("ffmpeg: ") + Ffmpeg->GetErrorOutput());
		}
		return Code == 0 && FPaths::FileExists(Png);
	}
} // namespace

bool RunVideoStep(UOstraEditorSubsystem& Subsystem, const FString& ScreenshotDir)
{
	// The editor renders MP4 clips with the H.264 output's plug-in enabled: its class is registered.
	if (!UMoviePipelineMP4EncoderOutput::StaticClass())
	{
		return Driver::Fail(TEXT("the H.264 output is not available"));
	}
	FString Error;
	if (!FHostSampleLevel::SaveEditorLevel(&Error))
	{
		return Driver::Fail(TEXT("the level could not be saved: ") + Error);
	}
	// The cut assets of an earlier run are found by name in the project's asset list.
	TArray<FOstraAsset> Assets;
	FHostLoop::Await<TArray<FOstraAsset>>(
	    [&](auto OnDone) { Subsystem.FetchAssetsAsync(Subsystem.ActiveProject.Id, MoveTemp(OnDone)); }, Assets);

	const TSharedRef<SOstraVideoTab> Tab = SNew(SOstraVideoTab);
	FHostSlate Slate(Tab, FVector2D(1300, 900));
	Slate.Tick();
	Slate.Layout();
	if (!Slate.ClickText(TEXT("SEQ_Lobby")))
	{
		return Driver::Fail(TEXT("the Video tab did not list the sample sequence"));
	}
	Slate.Tick();
	Slate.Layout();
	if (!Pick(Slate, 1, TEXT("24 fps")))
	{
		return Driver::Fail(TEXT("the Video tab's settings could not be picked"));
	}
	// Smaller than any entry of the pane, so that the job (run twice by its test) stays quick.
	FOstraVideoTabTestAccess::Settings(*Tab, TEXT("/Game/OstraSample/SEQ_Lobby.SEQ_Lobby")).Resolution =
	    FIntPoint(480, 270);
	TArray<FString> Lines;
	const FDelegateHandle Listening = Subsystem.OnStatus.AddLambda([&Lines](FString Line) { Lines.Add(Line); });
	const bool bClicked = Slate.ClickText(TEXT("Render & Upload (3 clips)"));
	FHostLoop::PumpUntil(
	    [&]
	    {
		    Slate.Tick();
		    // A render that was refused never queues its cuts, and the tab is idle again at once.
		    const bool bRefused = !Lines.Contains(Queued) && !Slate.FindText(TEXT("Stop")).IsValid();
		    return bRefused || Lines.Contains(Done) || Lines.Contains(Failed) ||
		           Lines.ContainsByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("No clips")); });
	    },
	    900.0);
	Subsystem.OnStatus.Remove(Listening);
	for (const FString& Line : Lines)
	{
		std::printf("Video       %s\n", TCHAR_TO_UTF8(*Line));
	}
	if (!Driver::Save(Slate, ScreenshotDir, TEXT("video_tab.png")))
	{
		return false;
	}
	if (!bClicked || !Lines.Contains(Done))
	{
		return Driver::Fail(TEXT("the sample sequence's cuts were not published"));
	}

	// Each clip is named by the tab's template: the cut number and the version it became. The tab writes a
	// sequence's clips into a folder of its name in the project's Saved/OstraVideo.
	const FString ClipDir = FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()),
	                                        TEXT("OstraVideo"), TEXT("SEQ_Lobby"));
	TArray<FString> Clips;
	IFileManager::Get().FindFiles(Clips, *(ClipDir / TEXT("*.mp4")), true, false);
	for (int32 Cut = 1; Cut <= 3; ++Cut)
	{
		FString Newest;
		int32 NewestVersion = 0;
		for (const FString& Name : Clips)
		{
			int32 Version = 0;
			const FString Prefix = FString::Printf(TEXT("SEQ_Lobby_Cut%d_v"), Cut);
			if (Name.StartsWith(Prefix) && (Version = FCString::Atoi(*Name.Mid(Prefix.Len()))) > NewestVersion)
			{
				NewestVersion = Version;
				Newest = Name;
			}
		}
		const FString Clip = ClipDir / Newest;
		const FString Frame = FPaths::Combine(ScreenshotDir, FString::Printf(TEXT("video_cut%d.png"), Cut));
		if (Newest.IsEmpty() || !SaveFirstFrame(Clip, Frame))
		{
			return Driver::Fail(TEXT("a clip's frame could not be saved"));
		}
		std::printf("Video clip  %s\n", TCHAR_TO_UTF8(*Clip));
		std::printf("Screenshot  %s\n", TCHAR_TO_UTF8(*Frame));
	}
	return true;
}
