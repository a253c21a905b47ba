// The render queue and its jobs.

#include "MoviePipelineQueue.h"

#include "Graph/MovieGraphConfig.h"
#include "MovieJobVariableAssignmentContainer.h"
#include "MoviePipelinePrimaryConfig.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

UMoviePipelineQueue::~UMoviePipelineQueue() = default;
UMoviePipelineExecutorJob::~UMoviePipelineExecutorJob() = default;

// Rejects null, abstract and non-job classes. The job is created with the queue as its outer, and
// each change to the job list bumps QueueSerialNumber so readers can tell the list has changed.
UMoviePipelineExecutorJob* UMoviePipelineQueue::AllocateNewJob(TSubclassOf<UMoviePipelineExecutorJob> InJobType)
{
	UClass* Class = InJobType.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) ||
	    !Class->IsChildOf(UMoviePipelineExecutorJob::StaticClass()))
	{
		return nullptr;
	}
	UMoviePipelineExecutorJob* Job = NewObject<UMoviePipelineExecutorJob>(this, Class);
	Jobs.Add(Job);
	++QueueSerialNumber;
	return Job;
}

// The serial number moves only when the job was actually in the list.
void UMoviePipelineQueue::DeleteJob(UMoviePipelineExecutorJob* InJob)
{
	if (InJob && Jobs.Remove(InJob) > 0)
	{
		++QueueSerialNumber;
	}
}

// Bumps the serial number even when the queue was already empty.
void UMoviePipelineQueue::DeleteAllJobs()
{
	Jobs.Empty();
	++QueueSerialNumber;
}

// Gives a copy of the list without null entries, so changing the result does not change the queue.
TArray<UMoviePipelineExecutorJob*> UMoviePipelineQueue::GetJobs() const
{
	TArray<UMoviePipelineExecutorJob*> Result;
	for (UMoviePipelineExecutorJob* Job : Jobs)
	{
		if (Job)
		{
			Result.Add(Job);
		}
	}
	return Result;
}

// Created on first use, so every job has a configuration, at first one without settings.
UMoviePipelinePrimaryConfig* UMoviePipelineExecutorJob::GetConfiguration()
{
	if (!Configuration)
	{
		Configuration = NewObject<UMoviePipelinePrimaryConfig>(this);
	}
	return Configuration;
}

// Always builds a new configuration. A null preset leaves the job with an empty one, and the
// preset itself is never shared with the job.
void UMoviePipelineExecutorJob::SetConfiguration(UMoviePipelinePrimaryConfig* InPreset)
{
	UMoviePipelinePrimaryConfig* Config = NewObject<UMoviePipelinePrimaryConfig>(this);
	if (InPreset)
	{
		// The job gets settings of its own: the preset's are copied property by property.
		for (UMoviePipelineSetting* Source : InPreset->GetUserSettings())
		{
			UMoviePipelineSetting* Copy = NewObject<UMoviePipelineSetting>(Config, Source->GetClass());
			for (TFieldIterator<FProperty> It(Source->GetClass()); It; ++It)
			{
				// Copies each property of the setting's class, including inherited ones, from the
				// source into the new object.
				It->CopyCompleteValue_InContainer(Copy, Source);
			}
			Config->Settings.Add(Copy);
		}
	}
	Configuration = Config;
}

// A null graph drops the job's assignments. Otherwise the existing container stays unless
// bUpdateVariableAssignments is set, and then it is replaced if it belongs to another graph and
// refreshed either way.
void UMoviePipelineExecutorJob::SetGraphPreset(const UMovieGraphConfig* InGraphPreset,
                                               const bool bUpdateVariableAssignments)
{
	GraphPreset = const_cast<UMovieGraphConfig*>(InGraphPreset);
	if (!GraphPreset)
	{
		GraphVariableAssignments = nullptr;
		return;
	}
	if (bUpdateVariableAssignments)
	{
		GetOrCreateJobVariableAssignmentsForGraph(GraphPreset)->UpdateGraphVariableOverrides();
	}
}

// A container made for another graph is thrown away together with its values, and a new one is
// built from InGraph's own values.
UMovieJobVariableAssignmentContainer*
UMoviePipelineExecutorJob::GetOrCreateJobVariableAssignmentsForGraph(const UMovieGraphConfig* InGraph)
{
	if (!InGraph)
	{
		return nullptr;
	}
	if (!GraphVariableAssignments || GraphVariableAssignments->GetGraphConfig() != InGraph)
	{
		GraphVariableAssignments = NewObject<UMovieJobVariableAssignmentContainer>(this);
		GraphVariableAssignments->SetGraphConfig(InGraph);
		GraphVariableAssignments->UpdateGraphVariableOverrides();
	}
	return GraphVariableAssignments;
}
