// Pins and edges of graph nodes.

#include "Graph/MovieGraphPin.h"

#include "Graph/MovieGraphEdge.h"
#include "Graph/MovieGraphNode.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

UMovieGraphPin::~UMovieGraphPin() = default;
UMovieGraphEdge::~UMovieGraphEdge() = default;

bool UMovieGraphPin::IsInputPin() const
{
	return Node && Node->GetInputPins().Contains(this);
}

bool UMovieGraphPin::IsConnectedTo(const UMovieGraphPin* OtherPin) const
{
	for (const UMovieGraphEdge* Edge : Edges)
	{
		if (Edge && Edge->GetOtherPin(this) == OtherPin)
		{
			return true;
		}
	}
	return false;
}

bool UMovieGraphPin::AddEdgeTo(UMovieGraphPin* OtherPin)
{
	if (!OtherPin || OtherPin == this || IsConnectedTo(OtherPin))
	{
		return false;
	}
	// The edge lives in the graph, beside the nodes it joins.
	UObject* Outer = Node ? Node->GetOuter() : GetOuter();
	UMovieGraphEdge* Edge = NewObject<UMovieGraphEdge>(Outer);
	const bool bThisIsInput = IsInputPin();
	Edge->InputPin = bThisIsInput ? this : OtherPin;
	Edge->OutputPin = bThisIsInput ? OtherPin : this;
	Edges.Add(Edge);
	OtherPin->Edges.Add(Edge);
	return true;
}

bool UMovieGraphPin::BreakEdgeTo(UMovieGraphPin* OtherPin)
{
	for (int32 Index = 0; Index < Edges.Num(); ++Index)
	{
		UMovieGraphEdge* Edge = Edges[Index];
		if (Edge && Edge->GetOtherPin(this) == OtherPin)
		{
			Edges.RemoveAt(Index);
			if (OtherPin)
			{
				OtherPin->Edges.Remove(Edge);
			}
			Edge->MarkAsGarbage();
			return true;
		}
	}
	return false;
}

bool UMovieGraphPin::BreakAllEdges()
{
	const bool bHadEdges = Edges.Num() > 0;
	const TArray<TObjectPtr<UMovieGraphEdge>> Old = Edges;
	for (UMovieGraphEdge* Edge : Old)
	{
		if (Edge)
		{
			BreakEdgeTo(Edge->GetOtherPin(this));
		}
	}
	Edges.Empty();
	return bHadEdges;
}

TArray<UMovieGraphNode*> UMovieGraphPin::GetConnectedNodes() const
{
	TArray<UMovieGraphNode*> Result;
	for (const UMovieGraphEdge* Edge : Edges)
	{
		UMovieGraphPin* Other = Edge ? Edge->GetOtherPin(this) : nullptr;
		if (Other && Other->Node)
		{
			Result.AddUnique(Other->Node);
		}
	}
	return Result;
}

UMovieGraphPin* UMovieGraphPin::GetFirstConnectedPin() const
{
	for (const UMovieGraphEdge* Edge : Edges)
	{
		if (UMovieGraphPin* Other = Edge ? Edge->GetOtherPin(this) : nullptr)
		{
			return Other;
		}
	}
	return nullptr;
}
