#pragma once

// A job's values for the variables its graph declares: each assignment can be enabled or not; an
// enabled one replaces the variable's default value when the job renders.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UMovieGraphConfig;
class UMovieGraphVariable;

/** One assignment: the variable's name, whether it is enabled and its value as text. */
struct MOVIERENDERPIPELINECORE_API FMovieJobVariableAssignment
{
	HOST_DECLARE_STRUCT(FMovieJobVariableAssignment)

	FString VariableName;
	bool bIsEnabled = false;
	FString Value;

	bool operator==(const FMovieJobVariableAssignment& Other) const = default;
};

/** The assignments of one job for one graph. */
class MOVIERENDERPIPELINECORE_API UMovieJobVariableAssignmentContainer : public UObject
{
	HOST_DECLARE_CLASS(UMovieJobVariableAssignmentContainer, UObject)

public:
	UMovieJobVariableAssignmentContainer() = default;
	~UMovieJobVariableAssignmentContainer() override;

	/** The graph whose variables this holds values for. */
	void SetGraphConfig(const UMovieGraphConfig* InGraphConfig);
	UMovieGraphConfig* GetGraphConfig() const { return GraphConfig; }

	/** Adds an assignment (disabled, with the variable's default) for every variable of the graph that has
	 * none, and removes assignments whose variable the graph no longer declares. */
	void UpdateGraphVariableOverrides();

	/** Sets the value of a variable's assignment (adding it when missing); false when the graph does not declare it. */
	bool SetValueInt32(const UMovieGraphVariable* InGraphVariable, const int32 InValue);
	bool SetValueFloat(const UMovieGraphVariable* InGraphVariable, const float InValue);
	bool SetValueBool(const UMovieGraphVariable* InGraphVariable, const bool bInValue);
	bool SetValueString(const UMovieGraphVariable* InGraphVariable, const FString& InValue);
	/** The assignment's value; false when there is no assignment for the variable. */
	bool GetValueInt32(const UMovieGraphVariable* InGraphVariable, int32& OutValue) const;
	bool GetValueSerializedString(const UMovieGraphVariable* InGraphVariable, FString& OutValue) const;

	/** Enables or disables a variable's assignment (adding it when missing); false when the graph does not declare it.
	 */
	bool SetVariableAssignmentEnableState(const UMovieGraphVariable* InGraphVariable, bool bIsEnabled);
	/** Whether a variable's assignment is enabled; false when there is none. */
	bool GetVariableAssignmentEnableState(const UMovieGraphVariable* InGraphVariable, bool& bOutIsEnabled) const;

	/** The enabled value of the variable of that name, as text; false when it has no enabled assignment. */
	bool GetEnabledValueByName(const FString& VariableName, FString& OutValue) const;

	/** The assignments, in the order the variables were first assigned. */
	TArray<FMovieJobVariableAssignment> Assignments;
	/** The graph whose variables this holds values for. */
	TObjectPtr<UMovieGraphConfig> GraphConfig;

private:
	FMovieJobVariableAssignment* FindOrAddAssignment(const UMovieGraphVariable* InGraphVariable);
	const FMovieJobVariableAssignment* FindAssignment(const UMovieGraphVariable* InGraphVariable) const;
};
