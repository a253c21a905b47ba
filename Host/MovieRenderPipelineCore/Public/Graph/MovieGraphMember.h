#pragma once

// The members a Movie Render Graph declares: its inputs and outputs (the branches, such as "Globals"
// and each render layer's) and its variables, whose values a job can assign.

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

class UMovieGraphConfig;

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
