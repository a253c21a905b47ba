#pragma once

// Frames rendered and thrown away before the first written frame, so that the scene settles.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

/** Warm-up of a render. */
class MOVIERENDERPIPELINECORE_API UMovieGraphWarmUpSettingNode : public UMovieGraphSettingNode
{
	HOST_DECLARE_CLASS(UMovieGraphWarmUpSettingNode, UMovieGraphSettingNode)

public:
	UMovieGraphWarmUpSettingNode() = default;
	~UMovieGraphWarmUpSettingNode() override;

	bool bOverride_NumWarmUpFrames = false;
	bool bOverride_bEmulateMotionBlur = false;

	/** Frames rendered before the first written one. */
	int32 NumWarmUpFrames = 0;
	/** Whether the frame before the first one is evaluated for motion blur. */
	bool bEmulateMotionBlur = true;
};
