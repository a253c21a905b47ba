// Executors: the base's events, and the linear executor that renders a queue's jobs one after another.

#include "MoviePipelineInProcessExecutor.h"

#include "Host/HostLoop.h"
#include "Host/HostMoviePipelineJobRun.h"
#include "MoviePipelineQueue.h"
#include "UObject/WeakObjectPtrTemplates.h"

UMoviePipelineExecutorBase::~UMoviePipelineExecutorBase() = default;
UMoviePipelineLinearExecutorBase::~UMoviePipelineLinearExecutorBase() = default;
UMoviePipelineInProcessExecutor::~UMoviePipelineInProcessExecutor() = default;

// The flag is reset before dispatch so that an executor that is run again can broadcast its
// finished event again.
void UMoviePipelineExecutorBase::Execute(UMoviePipelineQueue* InPipelineQueue)
{
	Queue = InPipelineQueue;
	bFinished = false;
	Execute_Implementation(InPipelineQueue);
}

// Guards the finished event so it is broadcast at most once per Execute, even if more than one
// path reaches here.
void UMoviePipelineExecutorBase::OnExecutorFinishedImpl(bool bSuccess)
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	OnExecutorFinishedDelegateNative.Broadcast(this, bSuccess);
}

void UMoviePipelineExecutorBase::OnIndividualJobFinishedImpl(const FMoviePipelineOutputData& InOutputData)
{
	OnIndividualJobFinishedDelegateNative.Broadcast(InOutputData);
}

// Jobs are picked in queue order and only if they are enabled and not yet consumed. GetJobs has
// already dropped null entries. Every per-run flag is reset here, before the first tick can read
// it.
void UMoviePipelineLinearExecutorBase::Execute_Implementation(UMoviePipelineQueue* InPipelineQueue)
{
	PendingJobs.Empty();
	if (InPipelineQueue)
	{
		for (UMoviePipelineExecutorJob* Job : InPipelineQueue->GetJobs())
		{
			if (Job->IsEnabled() && !Job->IsConsumed())
			{
				PendingJobs.Add(Job);
			}
		}
	}
	bRendering = true;
	bCancelAll = false;
	bAnyJobFailed = false;
	CurrentJobIndex = -1;
	// Nothing renders inside Execute: the first job starts on the editor's next tick.
	TWeakObjectPtr<UMoviePipelineLinearExecutorBase> WeakThis(this);
	FHostLoop::RunNextTick(
	    [WeakThis]
	    {
		    if (UMoviePipelineLinearExecutorBase* Executor = WeakThis.Get())
		    {
			    Executor->StartNextJob();
		    }
	    });
}

// Ends the run when a cancel is pending or no job is left. Success means no job failed and nothing
// was cancelled, so an empty queue reports success. Otherwise the front job is popped and marked
// consumed, so a later Execute skips it. CurrentJobIndex is the job's position in the queue, or
// INDEX_NONE if it was removed.
void UMoviePipelineLinearExecutorBase::StartNextJob()
{
	if (bCancelAll || PendingJobs.Num() == 0)
	{
		bRendering = false;
		CurrentJobIndex = -1;
		SetStatusProgress(1.0f);
		OnExecutorFinishedImpl(!bAnyJobFailed && !bCancelAll);
		return;
	}
	UMoviePipelineExecutorJob* Job = PendingJobs[0];
	PendingJobs.RemoveAt(0);
	CurrentJobIndex = Queue ? Queue->GetJobs().IndexOfByKey(Job) : INDEX_NONE;
	Job->SetConsumed(true);
	Job->SetStatusMessage(TEXT("Rendering"));
	Job->SetStatusProgress(0.0f);
	TWeakObjectPtr<UMoviePipelineLinearExecutorBase> WeakThis(this);
	ActiveRun = FHostMoviePipelineJobRun::Start(Job,
	                                            [WeakThis](const FMoviePipelineOutputData& Output)
	                                            {
		                                            if (UMoviePipelineLinearExecutorBase* Executor = WeakThis.Get())
		                                            {
			                                            Executor->OnJobRunFinished(Output);
		                                            }
	                                            });
}

// Releases the run, sets the job's final status, and adds its failure to bAnyJobFailed before
// telling listeners. The next job is started on the next tick rather than here, so the finished
// run's callback returns first.
void UMoviePipelineLinearExecutorBase::OnJobRunFinished(const FMoviePipelineOutputData& Output)
{
	ActiveRun.Reset();
	if (Output.Job)
	{
		Output.Job->SetStatusMessage(Output.bSuccess ? TEXT("Completed") : Output.ErrorMessage);
		Output.Job->SetStatusProgress(1.0f);
	}
	bAnyJobFailed |= !Output.bSuccess;
	OnIndividualJobFinishedImpl(Output);
	TWeakObjectPtr<UMoviePipelineLinearExecutorBase> WeakThis(this);
	FHostLoop::RunNextTick(
	    [WeakThis]
	    {
		    if (UMoviePipelineLinearExecutorBase* Executor = WeakThis.Get())
		    {
			    Executor->StartNextJob();
		    }
	    });
}

// Cancelling does not end the run at once. The active job reports failure through
// OnJobRunFinished, and the following StartNextJob then sees bCancelAll. Before the first tick
// there is no active run, and the scheduled StartNextJob finishes the run right away with failure.
void UMoviePipelineLinearExecutorBase::CancelAllJobs()
{
	if (!bRendering)
	{
		return;
	}
	bCancelAll = true;
	PendingJobs.Empty();
	if (ActiveRun)
	{
		ActiveRun->Cancel();
	}
}

// Only the running job is cancelled, and the pending jobs still render afterwards. With no active
// run this does nothing.
void UMoviePipelineLinearExecutorBase::CancelCurrentJob()
{
	if (ActiveRun)
	{
		ActiveRun->Cancel();
	}
}
