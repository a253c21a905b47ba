#pragma once

// Render passes: what a job renders for each frame.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineSetting.h"

/** The base of the settings that render a picture of each frame. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineRenderPass : public UMoviePipelineSetting
{
	HOST_DECLARE_CLASS(UMoviePipelineRenderPass, UMoviePipelineSetting)

public:
	UMoviePipelineRenderPass() = default;
	~UMoviePipelineRenderPass() override;

	bool IsSolo() const override { return false; }
};

/** The base of the passes that render the scene through the job's camera. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineImagePassBase : public UMoviePipelineRenderPass
{
	HOST_DECLARE_CLASS(UMoviePipelineImagePassBase, UMoviePipelineRenderPass)

public:
	UMoviePipelineImagePassBase() = default;
	~UMoviePipelineImagePassBase() override;
};
