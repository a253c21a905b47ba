// Graph nodes: their pins, and the nodes every graph has.

#include "Graph/MovieGraphNode.h"

#include "Graph/MovieGraphConfig.h"
#include "Graph/Nodes/MovieGraphFileOutputNode.h"
#include "Graph/Nodes/MovieGraphGlobalGameOverrides.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphInputNode.h"
#include "Graph/Nodes/MovieGraphOutputNode.h"
#include "Graph/Nodes/MovieGraphRenderLayerNode.h"
#include "Graph/Nodes/MovieGraphRenderPassNode.h"
#include "Graph/Nodes/MovieGraphVariableNode.h"
#include "Graph/Nodes/MovieGraphWarmUpSettingNode.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

UMovieGraphNode::~UMovieGraphNode() = default;
UMovieGraphSettingNode::~UMovieGraphSettingNode() = default;
UMovieGraphInputNode::~UMovieGraphInputNode() = default;
UMovieGraphOutputNode::~UMovieGraphOutputNode() = default;
UMovieGraphVariableNode::~UMovieGraphVariableNode() = default;
UMovieGraphGlobalOutputSettingNode::~UMovieGraphGlobalOutputSettingNode() = default;
UMovieGraphRenderLayerNode::~UMovieGraphRenderLayerNode() = default;
UMovieGraphWarmUpSettingNode::~UMovieGraphWarmUpSettingNode() = default;
UMovieGraphGlobalGameOverridesNode::~UMovieGraphGlobalGameOverridesNode() = default;
UMovieGraphRenderPassNode::~UMovieGraphRenderPassNode() = default;
UMovieGraphImagePassBaseNode::~UMovieGraphImagePassBaseNode() = default;
UMovieGraphFileOutputNode::~UMovieGraphFileOutputNode() = default;

UMovieGraphGlobalOutputSettingNode::UMovieGraphGlobalOutputSettingNode()
{
	OutputDirectory.Path = TEXT("{project_dir}/Saved/MovieRenders/");
}

namespace
{
	// Labels are compared as strings ignoring case, so "globals" finds a "Globals" pin. Null
	// entries are skipped.
	UMovieGraphPin* FindPin(const TArray<TObjectPtr<UMovieGraphPin>>& Pins, const FName& Label)
	{
		for (UMovieGraphPin* Pin : Pins)
		{
			if (Pin && Pin->Properties.Label.ToString().Equals(Label.ToString(), ESearchCase::IgnoreCase))
			{
				return Pin;
			}
		}
		return nullptr;
	}

	/** Keeps the pins whose labels remain (with their edges), makes the new ones, drops the rest. */
	void SyncPins(UMovieGraphNode* Node, TArray<TObjectPtr<UMovieGraphPin>>& Pins,
	              const TArray<FMovieGraphPinProperties>& Wanted)
	{
		// The result follows the order of Wanted. A matched pin keeps its object and edges and
		// takes the new properties; an unmatched wanted entry gets a new pin.
		TArray<TObjectPtr<UMovieGraphPin>> Result;
		TArray<TObjectPtr<UMovieGraphPin>> Remaining = Pins;
		for (const FMovieGraphPinProperties& Properties : Wanted)
		{
			UMovieGraphPin* Pin = nullptr;
			for (int32 Index = 0; Index < Remaining.Num(); ++Index)
			{
				if (Remaining[Index]->Properties.Label == Properties.Label)
				{
					Pin = Remaining[Index];
					// The matched pin is removed from Remaining, so one old pin is never reused
					// for two wanted entries, and whatever is left at the end is exactly the set
					// of pins to drop.
					Remaining.RemoveAt(Index);
					break;
				}
			}
			if (!Pin)
			{
				Pin = NewObject<UMovieGraphPin>(Node);
				// The pin records its node so that edge walks such as Reaches and GetNodesOfBranch
				// can get back from a pin to the node that owns it.
				Pin->Node = Node;
			}
			Pin->Properties = Properties;
			Result.Add(Pin);
		}
		Pins = Result;
		// A pin that no longer exists takes its edges with it.
		for (UMovieGraphPin* Gone : Remaining)
		{
			Gone->BreakAllEdges();
			Gone->MarkAsGarbage();
		}
	}

	/** A renamed branch keeps its edges: a pin whose label changed is matched by position. */
	void RelabelByPosition(TArray<TObjectPtr<UMovieGraphPin>>& Pins, const TArray<FMovieGraphPinProperties>& Wanted)
	{
		// Treats the change as a rename only when the counts are equal and exactly one label
		// differs. It then copies Wanted onto the pins by position, so SyncPins finds every label
		// and keeps every pin. Example: pins [Globals, Input] with wanted [Globals, Shots] turn
		// the second pin into Shots and keep its edges. Any other change is left to SyncPins,
		// which drops the unmatched pins together with their edges.
		if (Pins.Num() != Wanted.Num())
		{
			return;
		}
		int32 Changed = 0;
		for (int32 Index = 0; Index < Pins.Num(); ++Index)
		{
			Changed += Pins[Index]->Properties.Label != Wanted[Index].Label ? 1 : 0;
		}
		if (Changed == 1)
		{
			for (int32 Index = 0; Index < Pins.Num(); ++Index)
			{
				Pins[Index]->Properties = Wanted[Index];
			}
		}
	}
} // namespace

void UMovieGraphNode::UpdatePins()
{
	// The wanted inputs are the class's own input pins followed by one non-branch pin per exposed
	// property, in ExposedProperties order.
	TArray<FMovieGraphPinProperties> WantedInputs = GetInputPinProperties();
	for (const FName& Exposed : ExposedProperties)
	{
		FMovieGraphPinProperties Properties(Exposed, false);
		Properties.bIsBranch = false;
		WantedInputs.Add(Properties);
	}
	const TArray<FMovieGraphPinProperties> WantedOutputs = GetOutputPinProperties();
	// Relabeling must run before syncing; otherwise SyncPins would see the renamed label as a new
	// pin and break the old pin's edges.
	RelabelByPosition(InputPins, WantedInputs);
	RelabelByPosition(OutputPins, WantedOutputs);
	SyncPins(this, InputPins, WantedInputs);
	SyncPins(this, OutputPins, WantedOutputs);
}

UMovieGraphPin* UMovieGraphNode::GetInputPin(const FName& InPinLabel) const
{
	return FindPin(InputPins, InPinLabel);
}

UMovieGraphPin* UMovieGraphNode::GetOutputPin(const FName& InPinLabel) const
{
	return FindPin(OutputPins, InPinLabel);
}

void UMovieGraphNode::TogglePromotePropertyToPin(const FName& PropertyName)
{
	// A return of 0 means the property was not exposed, so it is added only if it can be promoted,
	// and the method returns without changes if it cannot. Otherwise the property is unexposed and
	// its pin is dropped with its edges.
	if (ExposedProperties.Remove(PropertyName) == 0)
	{
		if (!CanPromotePropertyToPin(PropertyName))
		{
			return;
		}
		ExposedProperties.Add(PropertyName);
	}
	UpdatePins();
}

bool UMovieGraphNode::CanPromotePropertyToPin(const FName& PropertyName) const
{
	// A property can be promoted if the node's class has a reflected property of that name.
	return GetClass()->FindPropertyByName(PropertyName) != nullptr;
}

bool UMovieGraphGlobalOutputSettingNode::CanPromotePropertyToPin(const FName& PropertyName) const
{
	// The two resolution names are accepted even when the class lookup would not find them.
	return PropertyName == FName(TEXT("OutputResolutionX")) || PropertyName == FName(TEXT("OutputResolutionY")) ||
	       Super::CanPromotePropertyToPin(PropertyName);
}

UMovieGraphConfig* UMovieGraphNode::GetGraph() const
{
	return Cast<UMovieGraphConfig>(GetOuter());
}

// One unlabeled pin in each direction. GetNodesOfBranch follows the first input pin, so setting
// nodes chain along a branch through these pins.
TArray<FMovieGraphPinProperties> UMovieGraphSettingNode::GetInputPinProperties() const
{
	return {FMovieGraphPinProperties(NAME_None, false)};
}

TArray<FMovieGraphPinProperties> UMovieGraphSettingNode::GetOutputPinProperties() const
{
	return {FMovieGraphPinProperties(NAME_None, true)};
}

// One output pin per graph input, labeled with the input's name; there are none when the node is
// not inside a graph.
TArray<FMovieGraphPinProperties> UMovieGraphInputNode::GetOutputPinProperties() const
{
	TArray<FMovieGraphPinProperties> Result;
	if (const UMovieGraphConfig* Graph = GetGraph())
	{
		for (const UMovieGraphInput* Input : Graph->GetInputs())
		{
			Result.Add(FMovieGraphPinProperties(FName(*Input->GetMemberName()), true));
		}
	}
	return Result;
}

// One input pin per graph output, so each output is a branch entering this node.
TArray<FMovieGraphPinProperties> UMovieGraphOutputNode::GetInputPinProperties() const
{
	TArray<FMovieGraphPinProperties> Result;
	if (const UMovieGraphConfig* Graph = GetGraph())
	{
		for (const UMovieGraphOutput* Output : Graph->GetOutputs())
		{
			Result.Add(FMovieGraphPinProperties(FName(*Output->GetMemberName()), false));
		}
	}
	return Result;
}

// The pins are rebuilt at once so the output pin follows the variable's name. A null variable
// leaves no output pin, and its edges are broken.
void UMovieGraphVariableNode::SetVariable(UMovieGraphVariable* InVariable)
{
	GraphVariable = InVariable;
	UpdatePins();
}

TArray<FMovieGraphPinProperties> UMovieGraphVariableNode::GetOutputPinProperties() const
{
	if (!GraphVariable)
	{
		return {};
	}
	FMovieGraphPinProperties Properties(FName(*GraphVariable->GetMemberName()), true);
	// A value pin, not a branch.
	Properties.bIsBranch = false;
	return {Properties};
}
