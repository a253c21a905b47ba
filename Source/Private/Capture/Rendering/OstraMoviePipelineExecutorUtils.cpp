#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"

#include "Capture/Rendering/OstraMarkerSequences.h"
#include "Engine/Engine.h"
#include "MoviePipelineInProcessExecutor.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace
{
	/** The jobs this editor session's renders placed. Weak: a job the queue let go of drops out by itself. */
	TArray<TWeakObjectPtr<UMoviePipelineExecutorJob>>& PluginJobs()
	{
		static TArray<TWeakObjectPtr<UMoviePipelineExecutorJob>> Jobs;
		return Jobs;
	}
} // namespace

UClass* FOstraMoviePipelineExecutorUtils::ResolveExecutorClass()
{
	// The play-in-editor executor lives in the queue's editor module, which may not be loaded.
	const FSoftObjectPath ExecutorPath(TEXT("/Script/MovieRenderPipelineEditor.MoviePipelinePIEExecutor"));
	UClass* ExecutorClass = nullptr;
	if (ExecutorPath.IsValid())
	{
		ExecutorClass =
		    StaticLoadClass(UObject::StaticClass(), nullptr, *ExecutorPath.ToString(), nullptr, LOAD_None, nullptr);
	}
	return ExecutorClass ? ExecutorClass : UMoviePipelineInProcessExecutor::StaticClass();
}

UMoviePipelineExecutorJob* FOstraMoviePipelineExecutorUtils::AllocatePluginJob(UMoviePipelineQueue* Queue)
{
	if (!Queue)
	{
		return nullptr;
	}
	UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
	if (Job)
	{
		PluginJobs().RemoveAll([](const TWeakObjectPtr<UMoviePipelineExecutorJob>& Known) { return !Known.IsValid(); });
		PluginJobs().Add(Job);
	}
	return Job;
}

bool FOstraMoviePipelineExecutorUtils::IsPluginJob(const UMoviePipelineExecutorJob* Job)
{
	if (!Job)
	{
		return false;
	}
	// Marker renders play sequences they make in the temporary folder; those jobs are the plug-in's too.
	return Job->Sequence.GetLongPackageName().StartsWith(FOstraMarkerSequences::TempFolder, ESearchCase::IgnoreCase) ||
	       PluginJobs().IndexOfByPredicate([Job](const TWeakObjectPtr<UMoviePipelineExecutorJob>& Known)
	                                       { return Known.Get() == Job; }) != INDEX_NONE;
}

void FOstraMoviePipelineExecutorUtils::ReleasePluginJob(UMoviePipelineExecutorJob* Job)
{
	UMoviePipelineQueueEngineSubsystem* Subsystem =
	    GEngine ? GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>() : nullptr;
	if (Job && Subsystem && Subsystem->GetQueue() && IsPluginJob(Job))
	{
		Subsystem->GetQueue()->DeleteJob(Job);
	}
}

bool FOstraMoviePipelineExecutorUtils::ClearPluginJobs(UMoviePipelineQueue* Queue, FString& OutError)
{
	if (!Queue)
	{
		return true;
	}
	const TArray<UMoviePipelineExecutorJob*> Jobs = Queue->GetJobs();
	for (const UMoviePipelineExecutorJob* Job : Jobs)
	{
		if (!IsPluginJob(Job))
		{
			OutError = GetForeignJobsMessage();
			return false;
		}
	}
	for (UMoviePipelineExecutorJob* Job : Jobs)
	{
		Queue->DeleteJob(Job);
	}
	return true;
}

FString FOstraMoviePipelineExecutorUtils::GetForeignJobsMessage()
{
	return TEXT("The Movie Render Queue holds jobs that Ostra did not add. Render or remove them in the Movie "
	            "Render Queue window, then try again.");
}
