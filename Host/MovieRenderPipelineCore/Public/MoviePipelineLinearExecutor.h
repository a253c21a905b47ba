#pragma once

// An executor that renders the jobs of a queue one after the other, over the editor's ticks.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineExecutor.h"
#include "Templates/SharedPointer.h"

class FHostMoviePipelineJobRun;

/** Renders the enabled jobs of a queue in order; a failed job does not stop the ones after it. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineLinearExecutorBase : public UMoviePipelineExecutorBase
{
	HOST_DECLARE_CLASS(UMoviePipelineLinearExecutorBase, UMoviePipelineExecutorBase)

public:
	UMoviePipelineLinearExecutorBase() = default;
	~UMoviePipelineLinearExecutorBase() override;

	bool IsRendering() const override { return bRendering; }
	void CancelAllJobs() override;
	void CancelCurrentJob() override;

	/** The index in the queue of the job rendering now, or -1. */
	int32 GetCurrentJobIndex() const { return CurrentJobIndex; }

	/** The jobs not started yet. */
	TArray<TObjectPtr<UMoviePipelineExecutorJob>> PendingJobs;

protected:
	void Execute_Implementation(UMoviePipelineQueue* InPipelineQueue) override;

private:
	void StartNextJob();
	void OnJobRunFinished(const FMoviePipelineOutputData& Output);

	TSharedPtr<FHostMoviePipelineJobRun> ActiveRun;
	int32 CurrentJobIndex = -1;
	bool bRendering = false;
	bool bCancelAll = false;
	bool bAnyJobFailed = false;
};
