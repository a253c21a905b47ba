// The single-frame thumbnail of a cut.

#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/Paths.h"
#include "MoviePipelineDeferredPasses.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineImageSequenceOutput.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "Video/Rendering/OstraVideoRenderManager.h"

bool FOstraVideoRenderManager::RenderThumbnail(ULevelSequence* Sequence, int32 StartFrame, int32 EndFrame,
                                               int32 CutIndex, const FString& OutputFolder, FString& OutError,
                                               FOnThumbnailDone OnThumbnailDone)
{
	if (!Sequence)
	{
		return false;
	}
	FString MapPackage;
	if (!RunStartChecks(TEXT("A render is already in progress."), MapPackage, OutError))
	{
		return false;
	}
	UMoviePipelineQueueEngineSubsystem* QueueSubsystem =
	    GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
	UMoviePipelineQueue* Queue = QueueSubsystem->GetQueue();
	if (!FOstraMoviePipelineExecutorUtils::ClearPluginJobs(Queue, OutError))
	{
		return false;
	}

	const FString ThumbFolder =
	    FPaths::ConvertRelativePathToFull(FPaths::Combine(OutputFolder, FString::Printf(TEXT("thumb_%d"), CutIndex)));
	IFileManager::Get().MakeDirectory(*ThumbFolder, true);
	// The folder is ours alone: whatever PNG is left there is an older thumbnail of this cut.
	TArray<FString> OldFiles;
	IFileManager::Get().FindFiles(OldFiles, *FPaths::Combine(ThumbFolder, TEXT("*.png")), true, false);
	for (const FString& Old : OldFiles)
	{
		IFileManager::Get().Delete(*FPaths::Combine(ThumbFolder, Old));
	}

	UMoviePipelineExecutorJob* Job = FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue);
	if (!Job)
	{
		OutError = TEXT("Could not start thumbnail render.");
		return false;
	}
	Job->JobName = FString::Printf(TEXT("%s_Cut%d_Thumb"), *Sequence->GetName(), CutIndex);
	Job->Map = FSoftObjectPath(MapPackage);
	Job->Sequence = FSoftObjectPath(Sequence);
	UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
	UMoviePipelineOutputSetting* Output =
	    Cast<UMoviePipelineOutputSetting>(Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()));
	Output->OutputDirectory.Path = ThumbFolder;
	Output->FileNameFormat = TEXT("thumb.{frame_number}");
	// The middle of the cut; a cut that does not end after its start gives its first frame.
	Output->bUseCustomPlaybackRange = true;
	Output->CustomStartFrame = StartFrame + FMath::Max(0, (EndFrame - StartFrame) / 2);
	Output->CustomEndFrame = Output->CustomStartFrame + 1;
	Config->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
	Config->FindOrAddSettingByClass(UMoviePipelineImageSequenceOutput_PNG::StaticClass());

	UMoviePipelineExecutorBase* Executor =
	    QueueSubsystem->RenderQueueWithExecutor(FOstraMoviePipelineExecutorUtils::ResolveExecutorClass());
	if (!Executor)
	{
		OutError = TEXT("Could not start thumbnail render.");
		return false;
	}
	const TWeakObjectPtr<UMoviePipelineExecutorJob> WeakJob = Job;
	Executor->OnExecutorFinished().AddLambda(
	    [ThumbFolder, WeakJob, OnThumbnailDone = MoveTemp(OnThumbnailDone)](UMoviePipelineExecutorBase*, bool bSuccess)
	    {
		    FOstraMoviePipelineExecutorUtils::ReleasePluginJob(WeakJob.Get());
		    TArray<FString> Written;
		    if (bSuccess)
		    {
			    IFileManager::Get().FindFiles(Written, *FPaths::Combine(ThumbFolder, TEXT("*.png")), true, false);
		    }
		    if (Written.Num() > 0)
		    {
			    OnThumbnailDone(true, FPaths::Combine(ThumbFolder, Written[0]));
		    }
		    else
		    {
			    OnThumbnailDone(false, FString());
		    }
	    });
	return true;
}
