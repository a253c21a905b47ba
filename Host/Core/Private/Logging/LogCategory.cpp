/*
 * Holds one log category's verbosity, never above the level compiled in. Construction starts at
 * the numerically lower of the default and compile-time verbosity. SetVerbosity strips flag bits
 * with VerbosityMask, then clamps the same way, so a request above the compile-time value yields
 * the compile-time value. ToString names a verbosity after masking its flags.
 */
#include "Logging/LogCategory.h"

#include <algorithm>

FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity,
                                   ELogVerbosity::Type InCompileTimeVerbosity)
    : CategoryName(InCategoryName), DefaultVerbosity(InDefaultVerbosity), CompileTimeVerbosity(InCompileTimeVerbosity),
      Verbosity(ELogVerbosity::Type(std::min<int>(InDefaultVerbosity, InCompileTimeVerbosity)))
{
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	const int Clamped = std::min<int>(NewVerbosity & ELogVerbosity::VerbosityMask, CompileTimeVerbosity);
	// Relaxed order is enough, since readers need only the value itself and no other memory
	// ordered with it.
	Verbosity.store(ELogVerbosity::Type(Clamped), std::memory_order_relaxed);
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging:
		return TEXT("NoLogging");
	case ELogVerbosity::Fatal:
		return TEXT("Fatal");
	case ELogVerbosity::Error:
		return TEXT("Error");
	case ELogVerbosity::Warning:
		return TEXT("Warning");
	case ELogVerbosity::Display:
		return TEXT("Display");
	case ELogVerbosity::Log:
		return TEXT("Log");
	case ELogVerbosity::Verbose:
		return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose:
		return TEXT("VeryVerbose");
	default:
		// Any value outside the named levels, after masking, gets this name.
		return TEXT("UnknownVerbosity");
	}
}
