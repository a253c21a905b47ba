// The parameter text of an outside program's run, built from an argument vector.

#pragma once

#include "CoreMinimal.h"

/** Joins arguments into the one parameter text that the platform's process start takes, such that the started
 * program receives exactly those arguments: no shell ever reads it. */
struct FOstraToolCommandLine
{
	/** False, with OutParams untouched, when an argument cannot pass unchanged: it holds a double quote or a control
	 * character, or it ends in a backslash. */
	static bool Join(const TArray<FString>& Arguments, FString& OutParams);
};
