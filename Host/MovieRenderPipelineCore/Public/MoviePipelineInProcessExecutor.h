#pragma once

// The executor that renders inside the running process.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineLinearExecutor.h"

/** Renders a queue's jobs in the running process. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineInProcessExecutor : public UMoviePipelineLinearExecutorBase
{
	HOST_DECLARE_CLASS(UMoviePipelineInProcessExecutor, UMoviePipelineLinearExecutorBase)

public:
	UMoviePipelineInProcessExecutor() = default;
	~UMoviePipelineInProcessExecutor() override;
};
