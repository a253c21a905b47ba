#pragma once

// Log categories: a name, a run-time verbosity (starting at the default) and a compile-time limit.

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"
#include <atomic>

/** A named log category with its current verbosity. */
class CORE_API FLogCategoryBase
{
public:
	FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity,
	                 ELogVerbosity::Type InCompileTimeVerbosity);
	virtual ~FLogCategoryBase() = default;

	/** Whether lines of the given verbosity are dropped at run time. */
	bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		return (VerbosityLevel & ELogVerbosity::VerbosityMask) > Verbosity.load(std::memory_order_relaxed);
	}
	FName GetCategoryName() const { return CategoryName; }
	ELogVerbosity::Type GetVerbosity() const { return Verbosity.load(std::memory_order_relaxed); }
	/** Changes the run-time verbosity (clamped to the compile-time limit). */
	void SetVerbosity(ELogVerbosity::Type NewVerbosity);
	/** Restores the default verbosity. */
	void ResetToDefault() { SetVerbosity(DefaultVerbosity); }
	ELogVerbosity::Type GetDefaultVerbosity() const { return DefaultVerbosity; }
	ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

private:
	FName CategoryName;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	std::atomic<ELogVerbosity::Type> Verbosity;
};

/** A category whose default and compile-time verbosities are part of its type. */
template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
class FLogCategory : public FLogCategoryBase
{
public:
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;
	static constexpr ELogVerbosity::Type DefaultVerbosity = InDefaultVerbosity;

	explicit FLogCategory(const TCHAR* CategoryName)
	    : FLogCategoryBase(CategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
