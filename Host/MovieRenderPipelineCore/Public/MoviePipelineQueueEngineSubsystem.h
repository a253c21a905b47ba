#pragma once

// The engine subsystem that owns the editor's render queue and starts executors on it.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineExecutor.h"
#include "MoviePipelineQueue.h"
#include "Subsystems/EngineSubsystem.h"
#include "Templates/SubclassOf.h"

/** The render queue of the running engine. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineQueueEngineSubsystem : public UEngineSubsystem
{
	HOST_DECLARE_CLASS(UMoviePipelineQueueEngineSubsystem, UEngineSubsystem)

public:
	UMoviePipelineQueueEngineSubsystem() = default;
	~UMoviePipelineQueueEngineSubsystem() override;

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** The queue. */
	UMoviePipelineQueue* GetQueue() const { return CurrentQueue; }
	/** Makes an executor of that class and renders the queue with it; null while a render runs or for a class
	 * that is not an executor class. */
	UMoviePipelineExecutorBase* RenderQueueWithExecutor(TSubclassOf<UMoviePipelineExecutorBase> InExecutorType);
	/** Renders the queue with the given executor (nothing while a render runs). */
	void RenderQueueWithExecutorInstance(UMoviePipelineExecutorBase* InExecutor);
	/** Whether an executor started here is still rendering. */
	bool IsRendering() const { return ActiveExecutor != nullptr; }
	/** The executor rendering now, or null. */
	UMoviePipelineExecutorBase* GetActiveExecutor() const { return ActiveExecutor; }

	TObjectPtr<UMoviePipelineQueue> CurrentQueue;
	TObjectPtr<UMoviePipelineExecutorBase> ActiveExecutor;

private:
	void OnExecutorFinished(UMoviePipelineExecutorBase* InExecutor, bool bSuccess);
};
