#pragma once

// The base of the Movie Render Queue's executors: what runs the jobs of a queue.

#include "CoreMinimal.h"
#include "UObject/Object.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

/** Runs the jobs of a render queue. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineExecutorBase : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineExecutorBase, UObject)

public:
	UMoviePipelineExecutorBase() = default;
	~UMoviePipelineExecutorBase() override;
};
