#pragma once

// Host control of the console: run a line as the editor's console does.

#include "CoreMinimal.h"

/** Runs console input. */
struct CORE_API FHostConsole
{
	/**
	 * Runs one line: "<command> [words...]" runs the command; "<variable> <value>" sets the variable
	 * as the console does (ECVF_SetByConsole). Returns false when the first word names nothing or a
	 * read-only variable.
	 */
	static bool Exec(const FString& Line);
};
