// The graph: its nodes, edges, members and branches.

#include "Graph/MovieGraphConfig.h"

#include "Graph/Nodes/MovieGraphInputNode.h"
#include "Graph/Nodes/MovieGraphOutputNode.h"
#include "Templates/Casts.h"
#include "UObject/UObjectGlobals.h"

UMovieGraphConfig::~UMovieGraphConfig() = default;

// Builds what every graph instance starts with: a Globals input and output member, the input and
// output nodes, and an edge between their Globals pins. Class defaults and archetypes return early
// and never get these subobjects.
void UMovieGraphConfig::PostInitProperties()
{
	Super::PostInitProperties();
	if (HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		return;
	}
	// The members must exist before UpdatePins runs, because the input node's output pins come
	// from GetInputs and the output node's input pins from GetOutputs. Without the Globals members
	// there would be no Globals pins, and the AddLabeledEdge call below would fail on a missing
	// pin.
	UMovieGraphInput* GlobalsIn = NewObject<UMovieGraphInput>(this);
	GlobalsIn->Name = MOVIE_GRAPH_GLOBALS_MEMBER_NAME;
	Inputs.Add(GlobalsIn);
	UMovieGraphOutput* GlobalsOut = NewObject<UMovieGraphOutput>(this);
	GlobalsOut->Name = MOVIE_GRAPH_GLOBALS_MEMBER_NAME;
	Outputs.Add(GlobalsOut);

	InputNode = NewObject<UMovieGraphInputNode>(this);
	OutputNode = NewObject<UMovieGraphOutputNode>(this);
	// Both nodes go into AllNodes before the edge is added, because AddLabeledEdge refuses nodes
	// that are not in AllNodes.
	AllNodes.Add(InputNode);
	AllNodes.Add(OutputNode);
	InputNode->UpdatePins();
	OutputNode->UpdatePins();
	AddLabeledEdge(InputNode, FName(MOVIE_GRAPH_GLOBALS_MEMBER_NAME), OutputNode,
	               FName(MOVIE_GRAPH_GLOBALS_MEMBER_NAME));
}

// Returns null for a null, abstract or non-node class, and for input or output node classes, so a
// graph keeps only the pair made in PostInitProperties. A node that is made is owned by the graph,
// added to AllNodes and given its pins at once.
UMovieGraphNode* UMovieGraphConfig::CreateNodeByClass(const TSubclassOf<UMovieGraphNode> InClass)
{
	UClass* Class = InClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract) || !Class->IsChildOf(UMovieGraphNode::StaticClass()) ||
	    Class->IsChildOf(UMovieGraphInputNode::StaticClass()) || Class->IsChildOf(UMovieGraphOutputNode::StaticClass()))
	{
		return nullptr;
	}
	UMovieGraphNode* Node = NewObject<UMovieGraphNode>(this, Class);
	AllNodes.Add(Node);
	Node->UpdatePins();
	return Node;
}

// Refuses null, the graph's input and output nodes, and nodes not in this graph. Edges on both
// sides are broken before removal, so no pin elsewhere keeps an edge to a node marked as garbage.
bool UMovieGraphConfig::RemoveNode(UMovieGraphNode* InNode)
{
	if (!InNode || InNode == InputNode || InNode == OutputNode || !AllNodes.Contains(InNode))
	{
		return false;
	}
	RemoveAllInboundEdges(InNode);
	RemoveAllOutboundEdges(InNode);
	AllNodes.Remove(InNode);
	InNode->MarkAsGarbage();
	return true;
}

namespace
{
	/** Whether To can reach From by following output edges (so an edge From -> To would close a cycle). */
	bool Reaches(const UMovieGraphNode* Start, const UMovieGraphNode* Target, TSet<const UMovieGraphNode*>& Seen)
	{
		// A depth-first walk from Start toward the nodes downstream of it. Start is compared with
		// Target before Seen is checked, and Seen stops revisits, so the walk ends even on a graph
		// that has a cycle or shared nodes.
		if (Start == Target)
		{
			return true;
		}
		if (Seen.Contains(Start))
		{
			return false;
		}
		Seen.Add(Start);
		for (const UMovieGraphPin* Pin : Start->GetOutputPins())
		{
			for (const UMovieGraphEdge* Edge : Pin->Edges)
			{
				// The edge's InputPin is on the next node downstream, so each recursive call moves
				// one step further from the source.
				if (Edge && Edge->InputPin && Reaches(Edge->InputPin->Node, Target, Seen))
				{
					return true;
				}
			}
		}
		return false;
	}
} // namespace

// Fails for null nodes, a self-edge, nodes outside the graph or unknown pin labels. Returns true
// without any change when the edge already exists. Example: with A->B->C, adding C->A calls
// Reaches(A, C), which goes A, B, C and finds C, so the edge is refused.
bool UMovieGraphConfig::AddLabeledEdge(UMovieGraphNode* FromNode, const FName& FromPinLabel, UMovieGraphNode* ToNode,
                                       const FName& ToPinLabel)
{
	if (!FromNode || !ToNode || FromNode == ToNode || !AllNodes.Contains(FromNode) || !AllNodes.Contains(ToNode))
	{
		return false;
	}
	UMovieGraphPin* FromPin = FromNode->GetOutputPin(FromPinLabel);
	UMovieGraphPin* ToPin = ToNode->GetInputPin(ToPinLabel);
	if (!FromPin || !ToPin)
	{
		return false;
	}
	if (FromPin->IsConnectedTo(ToPin))
	{
		return true;
	}
	TSet<const UMovieGraphNode*> Seen;
	// If ToNode already reaches FromNode downstream, the new edge would close a loop.
	if (Reaches(ToNode, FromNode, Seen))
	{
		return false;
	}
	// A pin that takes a single edge gives up the one it had.
	if (!FromPin->AllowsMultipleConnections())
	{
		FromPin->BreakAllEdges();
	}
	if (!ToPin->AllowsMultipleConnections())
	{
		ToPin->BreakAllEdges();
	}
	// Single-connection pins are cleared only after every check has passed, so a refused edge
	// leaves existing edges as they were.
	return FromPin->AddEdgeTo(ToPin);
}

// Null nodes or unknown labels return false. Otherwise the result is whatever BreakEdgeTo reports
// for that pair.
bool UMovieGraphConfig::RemoveLabeledEdge(UMovieGraphNode* FromNode, const FName& FromPinLabel, UMovieGraphNode* ToNode,
                                          const FName& ToPinLabel)
{
	UMovieGraphPin* FromPin = FromNode ? FromNode->GetOutputPin(FromPinLabel) : nullptr;
	UMovieGraphPin* ToPin = ToNode ? ToNode->GetInputPin(ToPinLabel) : nullptr;
	return FromPin && ToPin && FromPin->BreakEdgeTo(ToPin);
}

// Uses |= rather than || so that short-circuiting does not skip the remaining pins once one of
// them reports a removal. Every input pin is cleared.
bool UMovieGraphConfig::RemoveAllInboundEdges(UMovieGraphNode* InNode)
{
	bool bRemoved = false;
	if (InNode)
	{
		for (UMovieGraphPin* Pin : InNode->GetInputPins())
		{
			bRemoved |= Pin->BreakAllEdges();
		}
	}
	return bRemoved;
}

// Same as the inbound case, for output pins.
bool UMovieGraphConfig::RemoveAllOutboundEdges(UMovieGraphNode* InNode)
{
	bool bRemoved = false;
	if (InNode)
	{
		for (UMovieGraphPin* Pin : InNode->GetOutputPins())
		{
			bRemoved |= Pin->BreakAllEdges();
		}
	}
	return bRemoved;
}

// Names are compared ignoring case. Example: with "Input" and "input 1" taken, the base "Input" is
// taken, "Input 1" clashes with "input 1", and the result is "Input 2". The loop stops at the
// first free suffix.
FString UMovieGraphConfig::MakeUniqueMemberName(const FString& BaseName,
                                                const TArray<UMovieGraphMember*>& Existing) const
{
	auto IsTaken = [&Existing](const FString& Candidate)
	{
		return Existing.ContainsByPredicate(
		    [&Candidate](const UMovieGraphMember* Member)
		    { return Member->GetMemberName().Equals(Candidate, ESearchCase::IgnoreCase); });
	};
	if (!IsTaken(BaseName))
	{
		return BaseName;
	}
	for (int32 Suffix = 1;; ++Suffix)
	{
		const FString Candidate = FString::Printf(TEXT("%s %d"), *BaseName, Suffix);
		if (!IsTaken(Candidate))
		{
			return Candidate;
		}
	}
}

// The name is unique only among inputs, so an input may share a name with an output. The input
// node's pins are rebuilt so the new input appears as an output pin.
UMovieGraphInput* UMovieGraphConfig::AddInput()
{
	TArray<UMovieGraphMember*> Existing;
	for (UMovieGraphMember* Member : GetInputs())
	{
		Existing.Add(Member);
	}
	UMovieGraphInput* Input = NewObject<UMovieGraphInput>(this);
	Input->Name = MakeUniqueMemberName(TEXT("Input"), Existing);
	Inputs.Add(Input);
	if (InputNode)
	{
		InputNode->UpdatePins();
	}
	return Input;
}

// The output node gains an input pin named after the new output, which is a new branch.
UMovieGraphOutput* UMovieGraphConfig::AddOutput()
{
	TArray<UMovieGraphMember*> Existing;
	for (UMovieGraphMember* Member : GetOutputs())
	{
		Existing.Add(Member);
	}
	UMovieGraphOutput* Output = NewObject<UMovieGraphOutput>(this);
	Output->Name = MakeUniqueMemberName(TEXT("Output"), Existing);
	Outputs.Add(Output);
	if (OutputNode)
	{
		OutputNode->UpdatePins();
	}
	return Output;
}

// A None base name falls back to "Variable". No node pins are refreshed here, because a variable
// node takes its pin from the variable it is set to.
UMovieGraphVariable* UMovieGraphConfig::AddVariable(const FName InCustomBaseName)
{
	TArray<UMovieGraphMember*> Existing;
	for (UMovieGraphMember* Member : GetVariables())
	{
		Existing.Add(Member);
	}
	UMovieGraphVariable* Variable = NewObject<UMovieGraphVariable>(this);
	Variable->Name =
	    MakeUniqueMemberName(InCustomBaseName.IsNone() ? TEXT("Variable") : InCustomBaseName.ToString(), Existing);
	Variables.Add(Variable);
	return Variable;
}

// Globals members report that they cannot be deleted. After removal, the matching node's pins are
// resynced, so the pin of the deleted member is dropped along with its edges. The member is marked
// as garbage only if it was actually in one of this graph's lists.
bool UMovieGraphConfig::DeleteMember(UMovieGraphMember* MemberToDelete)
{
	if (!MemberToDelete || !MemberToDelete->IsDeletable())
	{
		return false;
	}
	bool bRemoved = false;
	if (UMovieGraphInput* Input = Cast<UMovieGraphInput>(MemberToDelete))
	{
		bRemoved = Inputs.Remove(Input) > 0;
		if (bRemoved && InputNode)
		{
			InputNode->UpdatePins();
		}
	}
	else if (UMovieGraphOutput* Output = Cast<UMovieGraphOutput>(MemberToDelete))
	{
		bRemoved = Outputs.Remove(Output) > 0;
		if (bRemoved && OutputNode)
		{
			OutputNode->UpdatePins();
		}
	}
	else if (UMovieGraphVariable* Variable = Cast<UMovieGraphVariable>(MemberToDelete))
	{
		bRemoved = Variables.Remove(Variable) > 0;
	}
	if (bRemoved)
	{
		MemberToDelete->MarkAsGarbage();
	}
	return bRemoved;
}

// Null entries are skipped, so callers such as the input node's pin builder can dereference every
// element.
TArray<UMovieGraphInput*> UMovieGraphConfig::GetInputs() const
{
	TArray<UMovieGraphInput*> Result;
	for (UMovieGraphInput* Input : Inputs)
	{
		if (Input)
		{
			Result.Add(Input);
		}
	}
	return Result;
}

TArray<UMovieGraphOutput*> UMovieGraphConfig::GetOutputs() const
{
	TArray<UMovieGraphOutput*> Result;
	for (UMovieGraphOutput* Output : Outputs)
	{
		if (Output)
		{
			Result.Add(Output);
		}
	}
	return Result;
}

TArray<UMovieGraphVariable*> UMovieGraphConfig::GetVariables(const bool bIncludeGlobal) const
{
	TArray<UMovieGraphVariable*> Result;
	for (UMovieGraphVariable* Variable : Variables)
	{
		if (Variable)
		{
			Result.Add(Variable);
		}
	}
	return Result;
}

// Returns the first variable whose name matches ignoring case, or null.
UMovieGraphVariable* UMovieGraphConfig::GetVariableByName(const FString& InName) const
{
	for (UMovieGraphVariable* Variable : GetVariables())
	{
		if (Variable->GetMemberName().Equals(InName, ESearchCase::IgnoreCase))
		{
			return Variable;
		}
	}
	return nullptr;
}

// One branch per output, in Outputs order, named like the output node's input pins.
TArray<FName> UMovieGraphConfig::GetBranchNames() const
{
	TArray<FName> Result;
	for (const UMovieGraphOutput* Output : GetOutputs())
	{
		Result.Add(FName(*Output->GetMemberName()));
	}
	return Result;
}

// Returns the nodes nearest the output first. Example: Input -> A -> B -> Output on one branch
// gives [B, A]. The result is empty for an unknown branch or an unconnected pin. At each step only
// the first connected pin is followed.
TArray<UMovieGraphNode*> UMovieGraphConfig::GetNodesOfBranch(const FName& InBranchName) const
{
	TArray<UMovieGraphNode*> Result;
	UMovieGraphPin* Pin = OutputNode ? OutputNode->GetInputPin(InBranchName) : nullptr;
	// Upstream along each node's branch input (its first input pin) until the input node; a node met twice
	// ends the walk, so a malformed graph cannot loop.
	while (Pin)
	{
		UMovieGraphPin* Upstream = Pin->GetFirstConnectedPin();
		UMovieGraphNode* Node = Upstream ? Upstream->Node.Get() : nullptr;
		if (!Node || Node == InputNode || Result.Contains(Node))
		{
			break;
		}
		Result.Add(Node);
		Pin = Node->GetFirstInputPin();
	}
	return Result;
}
