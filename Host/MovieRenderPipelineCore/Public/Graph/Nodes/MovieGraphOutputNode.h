#pragma once

// The node where the graph's branches end: one input pin per output of the graph.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

/** The graph's output node. */
class MOVIERENDERPIPELINECORE_API UMovieGraphOutputNode : public UMovieGraphNode
{
	HOST_DECLARE_CLASS(UMovieGraphOutputNode, UMovieGraphNode)

public:
	UMovieGraphOutputNode() = default;
	~UMovieGraphOutputNode() override;

	TArray<FMovieGraphPinProperties> GetInputPinProperties() const override;
};
