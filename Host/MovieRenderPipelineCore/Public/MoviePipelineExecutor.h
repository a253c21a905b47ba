#pragma once

// The base of the Movie Render Queue's executors: what runs the jobs of a queue and says when it is done.

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

class UMoviePipelineExecutorBase;
class UMoviePipelineExecutorJob;
class UMoviePipelineQueue;

/** Raised once when an executor has finished its queue: the executor and whether every job succeeded. */
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMoviePipelineExecutorFinishedNative, UMoviePipelineExecutorBase*, bool);

/** What an executor reports when one job has finished. */
struct MOVIERENDERPIPELINECORE_API FMoviePipelineOutputData
{
	/** The job. */
	UMoviePipelineExecutorJob* Job = nullptr;
	/** Whether it rendered and wrote everything without error. */
	bool bSuccess = false;
	/** Why it failed (empty on success). */
	FString ErrorMessage;
	/** The files it wrote, in the order they were written. */
	TArray<FString> OutputFiles;
};

/** Raised when one job of the queue has finished. */
DECLARE_MULTICAST_DELEGATE_OneParam(FOnMoviePipelineIndividualJobFinishedNative, FMoviePipelineOutputData);

/** Runs the jobs of a render queue. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineExecutorBase : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineExecutorBase, UObject)

public:
	UMoviePipelineExecutorBase() = default;
	~UMoviePipelineExecutorBase() override;

	/** Starts rendering the queue's jobs; returns at once, the work runs over the editor's ticks. */
	void Execute(UMoviePipelineQueue* InPipelineQueue);
	/** Whether the executor is still working through its queue. */
	virtual bool IsRendering() const { return false; }
	/** Stops the running job after its current frame and skips the ones not started; the executor then finishes. */
	virtual void CancelAllJobs() {}
	/** Stops the running job after its current frame; the others still render. */
	virtual void CancelCurrentJob() {}

	/** The event raised once when the queue is done (success false when a job failed or was cancelled). */
	FOnMoviePipelineExecutorFinishedNative& OnExecutorFinished() { return OnExecutorFinishedDelegateNative; }
	/** The event raised after each job. */
	FOnMoviePipelineIndividualJobFinishedNative& OnIndividualJobFinished()
	{
		return OnIndividualJobFinishedDelegateNative;
	}

	/** A line about the current work (shown in progress reports). */
	void SetStatusMessage(const FString& InStatus) { StatusMessage = InStatus; }
	FString GetStatusMessage() const { return StatusMessage; }
	/** Overall progress, 0..1. */
	void SetStatusProgress(const float InProgress) { StatusProgress = InProgress; }
	float GetStatusProgress() const { return StatusProgress; }

	/** The queue being rendered. */
	TObjectPtr<UMoviePipelineQueue> Queue;

protected:
	/** Starts the work for the queue (the executor's own part of Execute). */
	virtual void Execute_Implementation(UMoviePipelineQueue* InPipelineQueue) {}
	/** Raises the finished event once. */
	void OnExecutorFinishedImpl(bool bSuccess);
	/** Raises the event of one finished job. */
	void OnIndividualJobFinishedImpl(const FMoviePipelineOutputData& InOutputData);

private:
	FOnMoviePipelineExecutorFinishedNative OnExecutorFinishedDelegateNative;
	FOnMoviePipelineIndividualJobFinishedNative OnIndividualJobFinishedDelegateNative;
	FString StatusMessage;
	float StatusProgress = 0.0f;
	bool bFinished = false;
};
