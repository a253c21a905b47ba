#pragma once

// A render queue: the jobs an executor renders, in order. Each job says which sequence of which level to
// render, and with what settings (a configuration of settings, or a Movie Render Graph with the job's
// variable values).

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPath.h"

class UMovieGraphConfig;
class UMovieJobVariableAssignmentContainer;
class UMoviePipelinePrimaryConfig;

/** A render job. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineExecutorJob : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineExecutorJob, UObject)

public:
	UMoviePipelineExecutorJob() = default;
	~UMoviePipelineExecutorJob() override;

	/** The job's name (the {job_name} token). */
	FString JobName;
	/** The level sequence to render. */
	FSoftObjectPath Sequence;
	/** The level it plays in. */
	FSoftObjectPath Map;
	/** Who queued it. */
	FString Author;
	/** Free text. */
	FString Comment;
	/** A disabled job is skipped by the executor. */
	bool bEnabled = true;

	/** The job's configuration, made on first use. */
	UMoviePipelinePrimaryConfig* GetConfiguration();
	/** Replaces the configuration with a copy of InPreset's settings. */
	void SetConfiguration(UMoviePipelinePrimaryConfig* InPreset);

	/** Makes the job render with a Movie Render Graph instead of its configuration (null goes back to the
	 * configuration); with bUpdateVariableAssignments the job's variable assignments follow the graph's variables. */
	void SetGraphPreset(const UMovieGraphConfig* InGraphPreset, const bool bUpdateVariableAssignments = true);
	UMovieGraphConfig* GetGraphPreset() const { return GraphPreset; }
	/** Whether the job renders with a graph. */
	bool IsUsingGraphConfiguration() const { return GraphPreset != nullptr; }

	/** The job's values for the graph's variables, made when missing (null without a graph). */
	UMovieJobVariableAssignmentContainer* GetOrCreateJobVariableAssignmentsForGraph(const UMovieGraphConfig* InGraph);
	/** The assignments of the job's graph, or null. */
	UMovieJobVariableAssignmentContainer* GetGraphVariableAssignments() const { return GraphVariableAssignments; }

	/** Whether an executor has rendered (or is rendering) the job. */
	bool IsConsumed() const { return bIsConsumed; }
	void SetConsumed(const bool bInConsumed) { bIsConsumed = bInConsumed; }
	bool IsEnabled() const { return bEnabled; }
	void SetIsEnabled(const bool bInEnabled) { bEnabled = bInEnabled; }

	/** What the executor said last about the job, and how far it got (0..1). */
	FString GetStatusMessage() const { return StatusMessage; }
	void SetStatusMessage(const FString& InStatus) { StatusMessage = InStatus; }
	float GetStatusProgress() const { return StatusProgress; }
	void SetStatusProgress(const float InProgress) { StatusProgress = InProgress; }

	TObjectPtr<UMoviePipelinePrimaryConfig> Configuration;
	TObjectPtr<UMovieGraphConfig> GraphPreset;
	TObjectPtr<UMovieJobVariableAssignmentContainer> GraphVariableAssignments;
	bool bIsConsumed = false;
	FString StatusMessage;
	float StatusProgress = 0.0f;
};

/** An ordered list of render jobs. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineQueue : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineQueue, UObject)

public:
	UMoviePipelineQueue() = default;
	~UMoviePipelineQueue() override;

	/** Adds a new job of that class at the end of the queue; null for a class that is not a job class. */
	UMoviePipelineExecutorJob* AllocateNewJob(TSubclassOf<UMoviePipelineExecutorJob> InJobType);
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
