/*
 * Holds a render node's level-of-detail and streaming options as seven boolean pairs: a bOverride_
 * flag and a value of the same name. Every field starts false.
 */
#pragma once

// Game settings the render forces for its whole length.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

/** Level-of-detail and streaming settings of a render. */
class MOVIERENDERPIPELINECORE_API UMovieGraphGlobalGameOverridesNode : public UMovieGraphSettingNode
{
	HOST_DECLARE_CLASS(UMovieGraphGlobalGameOverridesNode, UMovieGraphSettingNode)

public:
	UMovieGraphGlobalGameOverridesNode() = default;
	~UMovieGraphGlobalGameOverridesNode() override;

	// Each flag here is paired with the value below that has the same name minus the bOverride_
	// prefix.
	bool bOverride_bDisableLODs = false;
	bool bOverride_bDisableHLODs = false;
	bool bOverride_bFlushLevelStreaming = false;
	bool bOverride_bFlushAssetCompiler = false;
	bool bOverride_bFlushShaderCompiler = false;
	bool bOverride_bFlushGrassStreaming = false;
	bool bOverride_bFlushStreamingManagers = false;

	// These are the values the flags above pair with.
	bool bDisableLODs = false;
	bool bDisableHLODs = false;
	bool bFlushLevelStreaming = false;
	bool bFlushAssetCompiler = false;
	bool bFlushShaderCompiler = false;
	bool bFlushGrassStreaming = false;
	bool bFlushStreamingManagers = false;
};
