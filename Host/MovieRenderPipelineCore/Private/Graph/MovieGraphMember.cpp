// The graph's inputs, outputs and variables.

#include "Graph/MovieGraphConfig.h"

#include "Graph/Nodes/MovieGraphVariableNode.h"
#include "Templates/Casts.h"

UMovieGraphMember::~UMovieGraphMember() = default;
UMovieGraphInterfaceBase::~UMovieGraphInterfaceBase() = default;
UMovieGraphInput::~UMovieGraphInput() = default;
UMovieGraphOutput::~UMovieGraphOutput() = default;
UMovieGraphVariable::~UMovieGraphVariable() = default;

namespace
{
	// A case-insensitive clash check that skips Self, so renaming a member to its own name, or to
	// a change in its case, succeeds.
	template <class T> bool IsNameFree(const TArray<T*>& Members, const UMovieGraphMember* Self, const FString& Name)
	{
		for (const T* Member : Members)
		{
			if (Member != Self && Member->GetMemberName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return false;
			}
		}
		return true;
	}
} // namespace

// Null when the outer object is not a graph.
UMovieGraphConfig* UMovieGraphMember::GetOwningGraph() const
{
	return Cast<UMovieGraphConfig>(GetOuter());
}

// Rejects empty or whitespace-only names but stores the name untrimmed. Uniqueness is checked by
// the subclasses.
bool UMovieGraphMember::SetMemberName(const FString& InNewName)
{
	if (InNewName.TrimStartAndEnd().IsEmpty())
	{
		return false;
	}
	Name = InNewName;
	return true;
}

// The Globals name is matched ignoring case. Globals inputs and outputs can be neither deleted nor
// renamed, because their SetMemberName checks this too.
bool UMovieGraphInterfaceBase::IsDeletable() const
{
	return !Name.Equals(MOVIE_GRAPH_GLOBALS_MEMBER_NAME, ESearchCase::IgnoreCase);
}

// The checks run in order: not Globals, name free among inputs, then the base rule. The input
// node's pins are then rebuilt, and because only one label changes, RelabelByPosition keeps that
// pin's edges.
bool UMovieGraphInput::SetMemberName(const FString& InNewName)
{
	UMovieGraphConfig* Graph = GetOwningGraph();
	if (!IsDeletable() || (Graph && !IsNameFree(Graph->GetInputs(), this, InNewName)) ||
	    !Super::SetMemberName(InNewName))
	{
		return false;
	}
	if (Graph && Graph->GetInputNode())
	{
		Graph->GetInputNode()->UpdatePins();
	}
	return true;
}

// Like the input case; the output node's branch pin takes the new name and keeps its edges.
bool UMovieGraphOutput::SetMemberName(const FString& InNewName)
{
	UMovieGraphConfig* Graph = GetOwningGraph();
	if (!IsDeletable() || (Graph && !IsNameFree(Graph->GetOutputs(), this, InNewName)) ||
	    !Super::SetMemberName(InNewName))
	{
		return false;
	}
	if (Graph && Graph->GetOutputNode())
	{
		Graph->GetOutputNode()->UpdatePins();
	}
	return true;
}

// Variables have no Globals check. Each variable node that points at this variable rebuilds its
// output pin under the new name.
bool UMovieGraphVariable::SetMemberName(const FString& InNewName)
{
	UMovieGraphConfig* Graph = GetOwningGraph();
	if ((Graph && !IsNameFree(Graph->GetVariables(), this, InNewName)) || !Super::SetMemberName(InNewName))
	{
		return false;
	}
	if (Graph)
	{
		for (UMovieGraphNode* Node : Graph->GetNodes())
		{
			UMovieGraphVariableNode* VariableNode = Cast<UMovieGraphVariableNode>(Node);
			if (VariableNode && VariableNode->GetVariable() == this)
			{
				VariableNode->UpdatePins();
			}
		}
	}
	return true;
}

// Values are stored as text, and ValueType records which getter may read them.
bool UMovieGraphVariable::SetValueInt32(const int32 InValue)
{
	ValueType = EMovieGraphValueType::Int32;
	Value = FString::FromInt(InValue);
	return true;
}

bool UMovieGraphVariable::SetValueFloat(const float InValue)
{
	ValueType = EMovieGraphValueType::Float;
	Value = FString::SanitizeFloat(InValue);
	return true;
}

bool UMovieGraphVariable::SetValueBool(const bool bInValue)
{
	ValueType = EMovieGraphValueType::Bool;
	Value = bInValue ? TEXT("true") : TEXT("false");
	return true;
}

bool UMovieGraphVariable::SetValueString(const FString& InValue)
{
	ValueType = EMovieGraphValueType::String;
	Value = InValue;
	return true;
}

// Fails rather than converting when the stored type is not Int32.
bool UMovieGraphVariable::GetValueInt32(int32& OutValue) const
{
	if (ValueType != EMovieGraphValueType::Int32)
	{
		return false;
	}
	OutValue = FCString::Atoi(*Value);
	return true;
}

// Keeps ValueType and accepts the text only if it fits that type. Example: a Bool variable takes
// "true" or "false" only, an Int32 variable takes "12" but not "abc", and a String or None
// variable takes anything.
bool UMovieGraphVariable::SetValueSerializedString(const FString& InValue)
{
	const bool bNumeric = InValue.IsNumeric();
	const bool bFits =
	    ValueType == EMovieGraphValueType::String || ValueType == EMovieGraphValueType::None ||
	    (ValueType == EMovieGraphValueType::Bool && (InValue == TEXT("true") || InValue == TEXT("false"))) ||
	    (ValueType != EMovieGraphValueType::Bool && bNumeric);
	if (!bFits)
	{
		return false;
	}
	Value = InValue;
	return true;
}
