#pragma once

// A pin of a Movie Render Graph node: where edges join nodes. Settings nodes have one unlabelled input
// and one unlabelled output; the graph's input and output nodes have one pin per branch, labelled with
// the branch's name.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

class UMovieGraphEdge;
class UMovieGraphNode;

/** What a pin is. */
struct MOVIERENDERPIPELINECORE_API FMovieGraphPinProperties
{
	HOST_DECLARE_STRUCT(FMovieGraphPinProperties)

	FMovieGraphPinProperties() = default;
	FMovieGraphPinProperties(const FName& InLabel, bool bInAllowMultipleConnections)
	    : Label(InLabel), bAllowMultipleConnections(bInAllowMultipleConnections)
	{
	}

	/** The pin's label (NAME_None for the plain pin of a settings node). */
	FName Label;
	/** Whether several edges may meet at the pin. */
	bool bAllowMultipleConnections = true;
	/** Whether the pin carries a branch (else a value, such as a variable's). */
	bool bIsBranch = true;

	bool operator==(const FMovieGraphPinProperties& Other) const = default;
};

/** One pin of a node. */
class MOVIERENDERPIPELINECORE_API UMovieGraphPin : public UObject
{
	HOST_DECLARE_CLASS(UMovieGraphPin, UObject)

public:
	UMovieGraphPin() = default;
	~UMovieGraphPin() override;

	/** Joins this pin to another (no check of direction; the graph's AddLabeledEdge checks). */
	bool AddEdgeTo(UMovieGraphPin* OtherPin);
	/** Removes the edge to another pin; false when there is none. */
	bool BreakEdgeTo(UMovieGraphPin* OtherPin);
	/** Removes every edge of the pin; false when it had none. */
	bool BreakAllEdges();
	/** Whether an edge meets the pin. */
	bool IsConnected() const { return Edges.Num() > 0; }
	/** Whether the pin has an edge to OtherPin. */
	bool IsConnectedTo(const UMovieGraphPin* OtherPin) const;
	/** Whether several edges may meet at the pin. */
	bool AllowsMultipleConnections() const { return Properties.bAllowMultipleConnections; }
	/** Whether it is one of its node's input pins. */
	bool IsInputPin() const;
	bool IsOutputPin() const { return !IsInputPin(); }
	/** The nodes at the other ends of the pin's edges. */
	TArray<UMovieGraphNode*> GetConnectedNodes() const;
	/** The pin at the other end of the first edge, or null. */
	UMovieGraphPin* GetFirstConnectedPin() const;

	/** What the pin is. */
	FMovieGraphPinProperties Properties;
	/** The node the pin belongs to. */
	TObjectPtr<UMovieGraphNode> Node;
	/** The edges that meet here. */
	TArray<TObjectPtr<UMovieGraphEdge>> Edges;
};
