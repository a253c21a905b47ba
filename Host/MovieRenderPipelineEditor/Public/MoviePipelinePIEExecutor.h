#pragma once

// The executor that renders in a play-in-editor session.

#include "CoreMinimal.h"
#include "MoviePipelineLinearExecutor.h"

#ifndef MOVIERENDERPIPELINEEDITOR_API
#define MOVIERENDERPIPELINEEDITOR_API
#endif

/** Renders a queue's jobs in a play-in-editor session. */
class MOVIERENDERPIPELINEEDITOR_API UMoviePipelinePIEExecutor : public UMoviePipelineLinearExecutorBase
{
	HOST_DECLARE_CLASS(UMoviePipelinePIEExecutor, UMoviePipelineLinearExecutorBase)

public:
	UMoviePipelinePIEExecutor() = default;
	~UMoviePipelinePIEExecutor() override;
};
