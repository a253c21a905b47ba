#include "Video/Rendering/OstraVideoRenderManager.h"

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "Editor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MoviePipelineDeferredPasses.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineImageSequenceOutput.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "TimerManager.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "Video/Types/OstraVideoOutputNaming.h"

namespace
{
	const TCHAR* const MP4OutputClassPath = TEXT("/Script/MovieRenderPipelineMP4Encoder.MoviePipelineMP4EncoderOutput");
	const TCHAR* const ProResOutputClassPath = TEXT("/Script/AppleProResMedia.MoviePipelineAppleProResOutput");

	/** Everything a chain of cut renders carries from one cut to the next. */
	struct FCutChain
	{
		TWeakObjectPtr<ULevelSequence> Sequence;
		FString SequenceName;
		FString SequencePath;
		TArray<FOstraCutInfo> Cuts;
		FOstraVideoSettings Settings;
		FString MapPackage;
		FString OutputFolder;
		TMap<int32, int32> VersionByCut;
		FOstraVideoRenderManager::FOnClip OnClipStarted;
		FOstraVideoRenderManager::FOnClip OnClipFinished;
		FOstraVideoRenderManager::FOnExecutorCreated OnExecutorCreated;
		TSharedPtr<FOstraVideoRenderStop> Stop;
	};

	/** A problem of one cut: the user reads it in the status line; without a session it still reaches the log. */
	void ReportCutProblem(const FString& Message)
	{
		if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
		{
			Subsystem->BroadcastStatus(Message);
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra: %s"), *Message);
		}
	}

	UMoviePipelineQueueEngineSubsystem* GetQueueSubsystem()
	{
		return GEngine ? GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>() : nullptr;
	}

	/** The output class of a codec, or null with the reason when it has none here. */
	UClass* ResolveCodecOutputClass(EOstraVideoCodec Codec, FString& OutReason)
	{
		const TCHAR* ClassPath = nullptr;
		const TCHAR* Label = nullptr;
		switch (Codec)
		{
		case EOstraVideoCodec::H264_MP4:
			ClassPath = MP4OutputClassPath;
			Label = TEXT("H.264 (MP4)");
			break;
		case EOstraVideoCodec::ProRes_MOV:
			ClassPath = ProResOutputClassPath;
			Label = TEXT("ProRes (MOV)");
			break;
		case EOstraVideoCodec::PNG_Sequence:
			return UMoviePipelineImageSequenceOutput_PNG::StaticClass();
		default:
			OutReason = TEXT("H.265 (MP4) output is not available. Choose H.264 (MP4) or ProRes (MOV).");
			return nullptr;
		}
		UClass* OutputClass =
		    StaticLoadClass(UMoviePipelineOutputBase::StaticClass(), nullptr, ClassPath, nullptr, LOAD_None, nullptr);
		if (!OutputClass)
		{
			OutReason = FString::Printf(TEXT("The %s output could not be loaded: enable its plug-in in the editor, "
			                                 "or choose another codec."),
			                            Label);
		}
		return OutputClass;
	}

	/** The encoder's average bitrate, where the output has one, follows the chosen quality. */
	void ApplyBitrate(UMoviePipelineSetting* Output, int32 BitrateMbps)
	{
		if (BitrateMbps <= 0)
		{
			return;
		}
		if (FFloatProperty* Average = FindFProperty<FFloatProperty>(Output->GetClass(), TEXT("AverageBitrateInMbps")))
		{
			Average->SetPropertyValue_InContainer(Output, float(BitrateMbps));
		}
		if (FFloatProperty* Max = FindFProperty<FFloatProperty>(Output->GetClass(), TEXT("MaxBitrateInMbps")))
		{
			const float Current = Max->GetPropertyValue_InContainer(Output);
			Max->SetPropertyValue_InContainer(Output, FMath::Max(Current, float(BitrateMbps)));
		}
	}

	void RunCutStep(const TSharedRef<FCutChain>& Chain, int32 Position);

	void ScheduleNextCut(const TSharedRef<FCutChain>& Chain, int32 Position)
	{
		if (!GEditor)
		{
			return;
		}
		GEditor->GetTimerManager()->SetTimerForNextTick([Chain, Position] { RunCutStep(Chain, Position + 1); });
	}

	void FailCut(const TSharedRef<FCutChain>& Chain, int32 Position, FOstraVideoClipJob& Clip, const FString& Reason)
	{
		if (!Reason.IsEmpty())
		{
			ReportCutProblem(Reason);
		}
		Clip.Status = 2;
		Chain->OnClipFinished(Clip);
		ScheduleNextCut(Chain, Position);
	}

	void RunCutStep(const TSharedRef<FCutChain>& Chain, int32 Position)
	{
		if (!Chain->Cuts.IsValidIndex(Position) || (Chain->Stop && Chain->Stop->IsRequested()))
		{
			return;
		}
		UMoviePipelineQueueEngineSubsystem* QueueSubsystem = GetQueueSubsystem();
		if (!QueueSubsystem)
		{
			return;
		}
		const FOstraCutInfo& Cut = Chain->Cuts[Position];
		const FDateTime Now = FDateTime::Now();
		FOstraVideoClipJob Clip;
		Clip.SequenceAssetPath = Chain->SequencePath;
		Clip.CutIndex = Cut.Index;
		Clip.CameraActorName = Cut.CameraActorName;
		Clip.StartFrame = Cut.StartFrame;
		Clip.EndFrame = Cut.EndFrame;
		Clip.Status = 0;
		const int32* Mapped = Chain->VersionByCut.Find(Cut.Index);
		const int32 Version = FMath::Max(1, Mapped ? *Mapped : 0);
		const FString Name = FOstraVideoOutputNaming::FormatOutputName(
		    Chain->Settings.OutputNameTemplate, Chain->SequenceName, Cut.Index + 1, Version, Now);
		Clip.OutputFilePath = FPaths::Combine(
		    Chain->OutputFolder, Name + TEXT(".") + FOstraVideoRenderManager::GetCodecExtension(Chain->Settings.Codec));

		ULevelSequence* Sequence = Chain->Sequence.Get();
		if (!Sequence)
		{
			FailCut(Chain, Position, Clip,
			        FString::Printf(TEXT("Cannot render '%s' (cut %d): the level sequence '%s' is no longer loaded."),
			                        *Cut.CameraActorName, Cut.Index, *Chain->SequenceName));
			return;
		}
		if (Cut.EndFrame <= Cut.StartFrame)
		{
			FailCut(Chain, Position, Clip,
			        FString::Printf(TEXT("Cannot render '%s' (cut %d): its frame range [%d, %d) is empty."),
			                        *Cut.CameraActorName, Cut.Index, Cut.StartFrame, Cut.EndFrame));
			return;
		}
		FString Reason;
		UClass* OutputClass = ResolveCodecOutputClass(Chain->Settings.Codec, Reason);
		if (!OutputClass)
		{
			FailCut(Chain, Position, Clip,
			        FString::Printf(TEXT("Cannot render '%s' (cut %d): %s"), *Cut.CameraActorName, Cut.Index, *Reason));
			return;
		}
		// A render that someone started since the last cut owns the queue: its jobs stay untouched.
		if (QueueSubsystem->IsRendering())
		{
			FailCut(Chain, Position, Clip,
			        FString::Printf(TEXT("Cannot render '%s' (cut %d): another render is in progress."),
			                        *Cut.CameraActorName, Cut.Index));
			return;
		}
		UMoviePipelineQueue* Queue = QueueSubsystem->GetQueue();
		if (!FOstraMoviePipelineExecutorUtils::ClearPluginJobs(Queue, Reason))
		{
			FailCut(Chain, Position, Clip,
			        FString::Printf(TEXT("Cannot render '%s' (cut %d): %s"), *Cut.CameraActorName, Cut.Index, *Reason));
			return;
		}
		UMoviePipelineExecutorJob* Job = FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue);
		if (!Job)
		{
			FailCut(Chain, Position, Clip, FString());
			return;
		}
		Job->JobName = FString::Printf(TEXT("%s_Cut%d"), *Chain->SequenceName, Cut.Index);
		Job->Map = FSoftObjectPath(Chain->MapPackage);
		Job->Sequence = FSoftObjectPath(Sequence);

		UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
		UMoviePipelineOutputSetting* Output = Cast<UMoviePipelineOutputSetting>(
		    Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()));
		Output->OutputResolution = Chain->Settings.Resolution;
		Output->bUseCustomFrameRate = true;
		Output->OutputFrameRate = FFrameRate(Chain->Settings.FrameRate, 1);
		Output->OutputDirectory.Path = Chain->OutputFolder;
		// An image sequence numbers its frames; a clip is one file of the whole cut.
		Output->FileNameFormat =
		    Chain->Settings.Codec == EOstraVideoCodec::PNG_Sequence ? Name + TEXT(".{frame_number}") : Name;
		// Each clip holds its own cut only, not the whole sequence.
		Output->bUseCustomPlaybackRange = true;
		Output->CustomStartFrame = Cut.StartFrame;
		Output->CustomEndFrame = Cut.EndFrame;
		Config->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
		ApplyBitrate(Config->FindOrAddSettingByClass(OutputClass), Chain->Settings.QualityBitrateMbps);

		UMoviePipelineExecutorBase* Executor =
		    QueueSubsystem->RenderQueueWithExecutor(FOstraMoviePipelineExecutorUtils::ResolveExecutorClass());
		if (!Executor)
		{
			FailCut(Chain, Position, Clip, FString());
			return;
		}
		if (Chain->Stop)
		{
			Chain->Stop->SetRunningExecutor(Executor);
		}
		Chain->OnExecutorCreated(Executor);
		const bool bSingleFile = Chain->Settings.Codec != EOstraVideoCodec::PNG_Sequence;
		const TWeakObjectPtr<UMoviePipelineExecutorJob> WeakJob = Job;
		Executor->OnExecutorFinished().AddLambda(
		    [Chain, Position, Clip, bSingleFile, WeakJob](UMoviePipelineExecutorBase*, bool bSuccess) mutable
		    {
			    FOstraMoviePipelineExecutorUtils::ReleasePluginJob(WeakJob.Get());
			    Clip.Status = bSuccess ? 1 : 2;
			    // A clip is reported rendered only when its file is really there.
			    if (bSuccess && bSingleFile && !IFileManager::Get().FileExists(*Clip.OutputFilePath))
			    {
				    Clip.Status = 2;
				    ReportCutProblem(FString::Printf(TEXT("The render of '%s' (cut %d) wrote no clip at '%s'."),
				                                     *Clip.CameraActorName, Clip.CutIndex, *Clip.OutputFilePath));
			    }
			    Chain->OnClipFinished(Clip);
			    ScheduleNextCut(Chain, Position);
		    });
		Chain->OnClipStarted(Clip);
	}
} // namespace

void FOstraVideoRenderStop::Request()
{
	bRequested = true;
	if (UMoviePipelineExecutorBase* Executor = RunningExecutor.Get())
	{
		Executor->CancelAllJobs();
	}
}

FString FOstraVideoRenderManager::GetCodecExtension(EOstraVideoCodec Codec)
{
	switch (Codec)
	{
	case EOstraVideoCodec::ProRes_MOV:
		return TEXT("mov");
	case EOstraVideoCodec::PNG_Sequence:
		return TEXT("png");
	default:
		return TEXT("mp4");
	}
}

bool FOstraVideoRenderManager::RunStartChecks(const FString& BusyMessage, FString& OutMapPackage, FString& OutError)
{
	UMoviePipelineQueueEngineSubsystem* QueueSubsystem = GetQueueSubsystem();
	if (!QueueSubsystem)
	{
		OutError = TEXT("Movie Pipeline Queue subsystem is not available.");
		return false;
	}
	if (QueueSubsystem->IsRendering())
	{
		OutError = BusyMessage;
		return false;
	}
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!World)
	{
		OutError = TEXT("No editor world.");
		return false;
	}
	const UPackage* MapPackage = World->GetOutermost();
	if (!MapPackage || MapPackage->HasAnyPackageFlags(PKG_NewlyCreated) ||
	    !FPackageName::DoesPackageExist(MapPackage->GetName()))
	{
		OutError = TEXT("Please save the map before rendering (File \u2192 Save Current Level), then try again.");
		return false;
	}
	// Jobs the user queued are never thrown away to make room for ours.
	for (const UMoviePipelineExecutorJob* Job : QueueSubsystem->GetQueue()->GetJobs())
	{
		if (!FOstraMoviePipelineExecutorUtils::IsPluginJob(Job))
		{
			OutError = FOstraMoviePipelineExecutorUtils::GetForeignJobsMessage();
			return false;
		}
	}
	OutMapPackage = MapPackage->GetName();
	return true;
}

bool FOstraVideoRenderManager::RenderCuts(ULevelSequence* Sequence, const TArray<FOstraCutInfo>& Cuts,
                                          const FOstraVideoSettings& Settings, const FString& OutputFolder,
                                          const TMap<int32, int32>& VersionByCut, FString& OutError,
                                          FOnClip OnClipStarted, FOnClip OnClipFinished,
                                          FOnExecutorCreated OnExecutorCreated, TSharedPtr<FOstraVideoRenderStop> Stop)
{
	if (!Sequence || Cuts.IsEmpty())
	{
		return false;
	}
	FString MapPackage;
	if (!RunStartChecks(TEXT("A render is already in progress. Please wait for it to complete before starting "
	                         "another."),
	                    MapPackage, OutError))
	{
		return false;
	}
	// No output exists for this codec at all: refuse the run rather than fail every cut the same way.
	if (Settings.Codec == EOstraVideoCodec::H265_MP4)
	{
		ResolveCodecOutputClass(Settings.Codec, OutError);
		return false;
	}

	const TSharedRef<FCutChain> Chain = MakeShared<FCutChain>();
	Chain->Sequence = Sequence;
	Chain->SequenceName = Sequence->GetName();
	Chain->SequencePath = Sequence->GetPathName();
	Chain->Cuts = Cuts;
	Chain->Settings = Settings;
	Chain->MapPackage = MapPackage;
	Chain->OutputFolder = FPaths::ConvertRelativePathToFull(OutputFolder);
	Chain->VersionByCut = VersionByCut;
	Chain->OnClipStarted = MoveTemp(OnClipStarted);
	Chain->OnClipFinished = MoveTemp(OnClipFinished);
	Chain->OnExecutorCreated = MoveTemp(OnExecutorCreated);
	Chain->Stop = MoveTemp(Stop);
	IFileManager::Get().MakeDirectory(*Chain->OutputFolder, true);
	RunCutStep(Chain, 0);
	return true;
}
