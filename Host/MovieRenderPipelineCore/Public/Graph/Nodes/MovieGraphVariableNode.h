#pragma once

// A node that feeds a graph variable's value (or the job's assignment of it) into a property that
// another node exposes as a pin.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

class UMovieGraphVariable;

/** Reads one variable. */
class MOVIERENDERPIPELINECORE_API UMovieGraphVariableNode : public UMovieGraphNode
{
	HOST_DECLARE_CLASS(UMovieGraphVariableNode, UMovieGraphNode)

public:
	UMovieGraphVariableNode() = default;
	~UMovieGraphVariableNode() override;

	/** Makes the node read InVariable; its one output pin takes the variable's name. */
	void SetVariable(UMovieGraphVariable* InVariable);
	UMovieGraphVariable* GetVariable() const { return GraphVariable; }

	TArray<FMovieGraphPinProperties> GetOutputPinProperties() const override;

	TObjectPtr<UMovieGraphVariable> GraphVariable;
};
