#pragma once

// A Movie Render Graph: nodes joined by edges between labelled pins. Each output of the graph (a branch:
// "Globals" and one per render layer) is an input pin of its output node; walking a branch upstream to
// the input node gives the settings that branch renders with. The graph's members are its inputs and
// outputs (the branches) and its variables, whose values a job can assign.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphEdge.h"
#include "Graph/MovieGraphNode.h"
#include "Graph/MovieGraphPin.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectPtr.h"

class UMovieGraphConfig;
class UMovieGraphInputNode;
class UMovieGraphOutputNode;

/** The type of a variable's value. */
enum class EMovieGraphValueType : uint8
{
	None,
	Bool,
	Int32,
	Int64,
	Float,
	Double,
	String,
};

/** A named member of a graph. */
class MOVIERENDERPIPELINECORE_API UMovieGraphMember : public UObject
{
	HOST_DECLARE_CLASS(UMovieGraphMember, UObject)

public:
	UMovieGraphMember() = default;
	~UMovieGraphMember() override;

	/** The member's name (the label of its pins). */
	FString GetMemberName() const { return Name; }
	/** Renames the member; false when the name is empty or another member of its kind has it (ignoring case). */
	virtual bool SetMemberName(const FString& InNewName);
	/** Whether the member may be deleted ("Globals" may not). */
	virtual bool IsDeletable() const { return true; }
	/** The graph the member belongs to. */
	UMovieGraphConfig* GetOwningGraph() const;
	const FGuid& GetGuid() const { return Guid; }

	FString Name;
	FString Description;
	FGuid Guid;
};

/** An input or an output of the graph. */
class MOVIERENDERPIPELINECORE_API UMovieGraphInterfaceBase : public UMovieGraphMember
{
	HOST_DECLARE_CLASS(UMovieGraphInterfaceBase, UMovieGraphMember)

public:
	UMovieGraphInterfaceBase() = default;
	~UMovieGraphInterfaceBase() override;

	bool IsDeletable() const override;

	/** Whether the member is a branch (every input and output here is). */
	bool bIsBranch = true;
};

/** An input of the graph: an output pin of its input node. */
class MOVIERENDERPIPELINECORE_API UMovieGraphInput : public UMovieGraphInterfaceBase
{
	HOST_DECLARE_CLASS(UMovieGraphInput, UMovieGraphInterfaceBase)

public:
	UMovieGraphInput() = default;
	~UMovieGraphInput() override;

	bool SetMemberName(const FString& InNewName) override;
};

/** An output of the graph: an input pin of its output node. */
class MOVIERENDERPIPELINECORE_API UMovieGraphOutput : public UMovieGraphInterfaceBase
{
	HOST_DECLARE_CLASS(UMovieGraphOutput, UMovieGraphInterfaceBase)

public:
	UMovieGraphOutput() = default;
	~UMovieGraphOutput() override;

	bool SetMemberName(const FString& InNewName) override;
};

/** A variable of the graph, with its type and default value. */
class MOVIERENDERPIPELINECORE_API UMovieGraphVariable : public UMovieGraphMember
{
	HOST_DECLARE_CLASS(UMovieGraphVariable, UMovieGraphMember)

public:
	UMovieGraphVariable() = default;
	~UMovieGraphVariable() override;

	bool SetMemberName(const FString& InNewName) override;

	EMovieGraphValueType GetValueType() const { return ValueType; }
	void SetValueType(EMovieGraphValueType InType) { ValueType = InType; }

	/** Sets the default value (and the type). */
	bool SetValueInt32(const int32 InValue);
	bool SetValueFloat(const float InValue);
	bool SetValueBool(const bool bInValue);
	bool SetValueString(const FString& InValue);
	/** The default value; false when the type differs. */
	bool GetValueInt32(int32& OutValue) const;
	/** The default value as text. */
	FString GetValueSerializedString() const { return Value; }
	/** Sets the default value from text; false when it does not fit the type. */
	bool SetValueSerializedString(const FString& InValue);

	EMovieGraphValueType ValueType = EMovieGraphValueType::None;
	FString Value;
};

/** The name of the branch that carries the settings of the whole render. */
#define MOVIE_GRAPH_GLOBALS_MEMBER_NAME TEXT("Globals")

/** A graph configuration. */
class MOVIERENDERPIPELINECORE_API UMovieGraphConfig : public UObject
{
	HOST_DECLARE_CLASS(UMovieGraphConfig, UObject)

public:
	UMovieGraphConfig() = default;
	~UMovieGraphConfig() override;

	/** A new graph gets its input and output nodes and the "Globals" branch joined straight through. */
	void PostInitProperties() override;

	/** Creates a node of that class in the graph, unconnected; null for a class that is not a node class. */
	UMovieGraphNode* CreateNodeByClass(const TSubclassOf<UMovieGraphNode> InClass);
	template <class T> T* ConstructRuntimeNode() { return static_cast<T*>(CreateNodeByClass(T::StaticClass())); }
	/** Removes a node and its edges; the input and output nodes stay. */
	bool RemoveNode(UMovieGraphNode* InNode);
	/** Every node, input and output nodes included. */
	const TArray<TObjectPtr<UMovieGraphNode>>& GetNodes() const { return AllNodes; }

	/** Joins the output pin FromPinLabel of FromNode to the input pin ToPinLabel of ToNode (labels compared ignoring
	 * case; NAME_None names a settings node's plain pin). A pin that allows one edge loses the one it had. False when
	 * a node or pin is missing, the pins are not an output and an input, or the edge would make a cycle. */
	bool AddLabeledEdge(UMovieGraphNode* FromNode, const FName& FromPinLabel, UMovieGraphNode* ToNode,
	                    const FName& ToPinLabel);
	/** Removes that edge; false when there is none. */
	bool RemoveLabeledEdge(UMovieGraphNode* FromNode, const FName& FromPinLabel, UMovieGraphNode* ToNode,
	                       const FName& ToPinLabel);
	/** Removes every edge of the node's pins (inputs, outputs or both). */
	bool RemoveAllInboundEdges(UMovieGraphNode* InNode);
	bool RemoveAllOutboundEdges(UMovieGraphNode* InNode);

	UMovieGraphNode* GetInputNode() const { return InputNode; }
	UMovieGraphNode* GetOutputNode() const { return OutputNode; }

	/** Adds an input branch, named "Input" (or with a number after it when taken). */
	UMovieGraphInput* AddInput();
	/** Adds an output branch, named "Output" (or with a number after it when taken). */
	UMovieGraphOutput* AddOutput();
	/** Adds a variable named InCustomBaseName ("Variable" when none), with a number after it when taken. */
	UMovieGraphVariable* AddVariable(const FName InCustomBaseName = NAME_None);
	/** Deletes a member ("Globals" cannot be); its pins and their edges go with it. */
	bool DeleteMember(UMovieGraphMember* MemberToDelete);

	TArray<UMovieGraphInput*> GetInputs() const;
	TArray<UMovieGraphOutput*> GetOutputs() const;
	/** The graph's variables (there are no global variables here). */
	TArray<UMovieGraphVariable*> GetVariables(const bool bIncludeGlobal = false) const;
	/** The variable of that name (ignoring case), or null. */
	UMovieGraphVariable* GetVariableByName(const FString& InName) const;

	/** The nodes of one branch, walking upstream from the output node's pin to the input node (nearest the output
	 * first); empty for an unknown branch. */
	TArray<UMovieGraphNode*> GetNodesOfBranch(const FName& InBranchName) const;
	/** The names of the graph's outputs, "Globals" included, in order. */
	TArray<FName> GetBranchNames() const;

	TArray<TObjectPtr<UMovieGraphNode>> AllNodes;
	TObjectPtr<UMovieGraphNode> InputNode;
	TObjectPtr<UMovieGraphNode> OutputNode;
	TArray<TObjectPtr<UMovieGraphInput>> Inputs;
	TArray<TObjectPtr<UMovieGraphOutput>> Outputs;
	TArray<TObjectPtr<UMovieGraphVariable>> Variables;

private:
	FString MakeUniqueMemberName(const FString& BaseName, const TArray<UMovieGraphMember*>& Existing) const;
};
