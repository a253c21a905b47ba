// A job's values for its graph's variables.

#include "MovieJobVariableAssignmentContainer.h"

#include "Graph/MovieGraphConfig.h"

UMovieJobVariableAssignmentContainer::~UMovieJobVariableAssignmentContainer() = default;

// Only stores the graph and leaves Assignments untouched.
// GetOrCreateJobVariableAssignmentsForGraph calls UpdateGraphVariableOverrides right after this to
// bring them in line.
void UMovieJobVariableAssignmentContainer::SetGraphConfig(const UMovieGraphConfig* InGraphConfig)
{
	GraphConfig = const_cast<UMovieGraphConfig*>(InGraphConfig);
}

// Brings Assignments in line with the graph. Without a graph every assignment is dropped.
// Otherwise assignments whose name matches no variable are removed, and each variable without one
// gets a new assignment. For example, with variables A and B and assignments A and C, C is
// removed, A keeps its value, and B is added with the graph's value.
void UMovieJobVariableAssignmentContainer::UpdateGraphVariableOverrides()
{
	if (!GraphConfig)
	{
		Assignments.Empty();
		return;
	}
	const TArray<UMovieGraphVariable*> Variables = GraphConfig->GetVariables();
	Assignments.RemoveAll(
	    [&Variables](const FMovieJobVariableAssignment& Assignment)
	    {
		    // Matching is by member name only, so a variable that was renamed loses its old
		    // assignment and gets a fresh one.
		    return !Variables.ContainsByPredicate([&Assignment](const UMovieGraphVariable* Variable)
		                                          { return Variable->GetMemberName() == Assignment.VariableName; });
	    });
	for (const UMovieGraphVariable* Variable : Variables)
	{
		FindOrAddAssignment(Variable);
	}
}

// Assignments are matched by member name with FString's ==, which ignores case. A new assignment
// starts from the variable's own serialized value.
FMovieJobVariableAssignment*
UMovieJobVariableAssignmentContainer::FindOrAddAssignment(const UMovieGraphVariable* InGraphVariable)
{
	// Only variables that the job's graph declares can be assigned.
	if (!InGraphVariable || !GraphConfig || !GraphConfig->GetVariables().Contains(InGraphVariable))
	{
		return nullptr;
	}
	for (FMovieJobVariableAssignment& Assignment : Assignments)
	{
		if (Assignment.VariableName == InGraphVariable->GetMemberName())
		{
			return &Assignment;
		}
	}
	FMovieJobVariableAssignment& Added = Assignments.AddDefaulted_GetRef();
	Added.VariableName = InGraphVariable->GetMemberName();
	Added.Value = InGraphVariable->GetValueSerializedString();
	return &Added;
}

// Unlike FindOrAddAssignment, this never adds anything and does not check that the variable
// belongs to the current graph. Only the name has to match.
const FMovieJobVariableAssignment*
UMovieJobVariableAssignmentContainer::FindAssignment(const UMovieGraphVariable* InGraphVariable) const
{
	if (!InGraphVariable)
	{
		return nullptr;
	}
	return Assignments.FindByPredicate([InGraphVariable](const FMovieJobVariableAssignment& Assignment)
	                                   { return Assignment.VariableName == InGraphVariable->GetMemberName(); });
}

// Every typed setter stores a string, so the value type is decided only when the value is read
// back.
bool UMovieJobVariableAssignmentContainer::SetValueInt32(const UMovieGraphVariable* InGraphVariable,
                                                         const int32 InValue)
{
	return SetValueString(InGraphVariable, FString::FromInt(InValue));
}

// SanitizeFloat always writes a decimal part, so 2.0f is stored as "2.0".
bool UMovieJobVariableAssignmentContainer::SetValueFloat(const UMovieGraphVariable* InGraphVariable,
                                                         const float InValue)
{
	return SetValueString(InGraphVariable, FString::SanitizeFloat(InValue));
}

bool UMovieJobVariableAssignmentContainer::SetValueBool(const UMovieGraphVariable* InGraphVariable, const bool bInValue)
{
	return SetValueString(InGraphVariable, bInValue ? TEXT("true") : TEXT("false"));
}

// Fails only when FindOrAddAssignment gives null: the variable is null, there is no graph, or the
// graph does not declare the variable. The assignment's enabled state is left as it is.
bool UMovieJobVariableAssignmentContainer::SetValueString(const UMovieGraphVariable* InGraphVariable,
                                                          const FString& InValue)
{
	FMovieJobVariableAssignment* Assignment = FindOrAddAssignment(InGraphVariable);
	if (!Assignment)
	{
		return false;
	}
	Assignment->Value = InValue;
	return true;
}

// IsNumeric also accepts a decimal point, so a stored "2.5" passes and Atoi gives 2. A non-numeric
// string such as "true" returns false and leaves OutValue unchanged.
bool UMovieJobVariableAssignmentContainer::GetValueInt32(const UMovieGraphVariable* InGraphVariable,
                                                         int32& OutValue) const
{
	const FMovieJobVariableAssignment* Assignment = FindAssignment(InGraphVariable);
	if (!Assignment || !Assignment->Value.IsNumeric())
	{
		return false;
	}
	OutValue = FCString::Atoi(*Assignment->Value);
	return true;
}

bool UMovieJobVariableAssignmentContainer::GetValueSerializedString(const UMovieGraphVariable* InGraphVariable,
                                                                    FString& OutValue) const
{
	const FMovieJobVariableAssignment* Assignment = FindAssignment(InGraphVariable);
	if (!Assignment)
	{
		return false;
	}
	OutValue = Assignment->Value;
	return true;
}

// Like the setters, this creates the assignment with the graph's value when the variable has none
// yet.
bool UMovieJobVariableAssignmentContainer::SetVariableAssignmentEnableState(const UMovieGraphVariable* InGraphVariable,
                                                                            bool bIsEnabled)
{
	FMovieJobVariableAssignment* Assignment = FindOrAddAssignment(InGraphVariable);
	if (!Assignment)
	{
		return false;
	}
	Assignment->bIsEnabled = bIsEnabled;
	return true;
}

bool UMovieJobVariableAssignmentContainer::GetVariableAssignmentEnableState(const UMovieGraphVariable* InGraphVariable,
                                                                            bool& bOutIsEnabled) const
{
	const FMovieJobVariableAssignment* Assignment = FindAssignment(InGraphVariable);
	if (!Assignment)
	{
		return false;
	}
	bOutIsEnabled = Assignment->bIsEnabled;
	return true;
}

// Skips disabled assignments and compares names without case. The first enabled match wins.
bool UMovieJobVariableAssignmentContainer::GetEnabledValueByName(const FString& VariableName, FString& OutValue) const
{
	for (const FMovieJobVariableAssignment& Assignment : Assignments)
	{
		if (Assignment.bIsEnabled && Assignment.VariableName.Equals(VariableName, ESearchCase::IgnoreCase))
		{
			OutValue = Assignment.Value;
			return true;
		}
	}
	return false;
}
