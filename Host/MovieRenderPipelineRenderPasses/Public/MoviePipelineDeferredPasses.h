#pragma once

// The deferred render pass: the lit picture of the scene through the job's camera ("FinalImage").

#include "CoreMinimal.h"
#include "MoviePipelineRenderPass.h"

#ifndef MOVIERENDERPIPELINERENDERPASSES_API
#define MOVIERENDERPIPELINERENDERPASSES_API
#endif

/** Renders the scene with the deferred renderer. */
class MOVIERENDERPIPELINERENDERPASSES_API UMoviePipelineDeferredPassBase : public UMoviePipelineImagePassBase
{
	HOST_DECLARE_CLASS(UMoviePipelineDeferredPassBase, UMoviePipelineImagePassBase)

public:
	UMoviePipelineDeferredPassBase() = default;
	~UMoviePipelineDeferredPassBase() override;
};
