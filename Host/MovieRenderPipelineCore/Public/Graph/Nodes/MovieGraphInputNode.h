#pragma once

// The node where the graph's branches start: one output pin per input of the graph.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

/** The graph's input node. */
class MOVIERENDERPIPELINECORE_API UMovieGraphInputNode : public UMovieGraphNode
{
	HOST_DECLARE_CLASS(UMovieGraphInputNode, UMovieGraphNode)

public:
	UMovieGraphInputNode() = default;
	~UMovieGraphInputNode() override;

	TArray<FMovieGraphPinProperties> GetOutputPinProperties() const override;
};
