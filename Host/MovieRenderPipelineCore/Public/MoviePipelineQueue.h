#pragma once

// A render queue: the jobs an executor renders, in order.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineExecutorJob.h"
#include "Templates/SubclassOf.h"

/** An ordered list of render jobs. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineQueue : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineQueue, UObject)

public:
	UMoviePipelineQueue() = default;
	~UMoviePipelineQueue() override;

	/** Adds a new job of that class at the end of the queue; null for a class that is not a job class. */
	UMoviePipelineExecutorJob* AllocateNewJob(TSubclassOf<UMoviePipelineExecutorJob> InJobType);
	UMoviePipelineExecutorJob* AllocateNewJob() { return AllocateNewJob(UMoviePipelineExecutorJob::StaticClass()); }
	/** Removes a job (nothing when it is not in the queue). */
	void DeleteJob(UMoviePipelineExecutorJob* InJob);
	/** Removes every job. */
	void DeleteAllJobs();
	/** The jobs, in order. */
	TArray<UMoviePipelineExecutorJob*> GetJobs() const;
	/** Counts changes of the queue (for callers that watch it). */
	uint32 GetQueueDirtyState() const { return QueueSerialNumber; }

	TArray<TObjectPtr<UMoviePipelineExecutorJob>> Jobs;

private:
	uint32 QueueSerialNumber = 0;
};
