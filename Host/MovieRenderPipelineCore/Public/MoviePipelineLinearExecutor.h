#pragma once

// An executor that renders the jobs of a queue one after the other.

#include "CoreMinimal.h"
#include "MoviePipelineExecutor.h"

/** Renders the jobs of a queue in order. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineLinearExecutorBase : public UMoviePipelineExecutorBase
{
	HOST_DECLARE_CLASS(UMoviePipelineLinearExecutorBase, UMoviePipelineExecutorBase)

public:
	UMoviePipelineLinearExecutorBase() = default;
	~UMoviePipelineLinearExecutorBase() override;
};
