#pragma once

// UE_LOG and the log category macros. Lines go to stderr as "<Category>: <Verbosity>: <text>"
// ("<Category>: <text>" for Log) in UTF-8, and to every active Host log capture.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"

/** Writes log lines. */
struct CORE_API FMsg
{
	/** Formats and writes one line; the category decides nothing here (callers check suppression). */
	template <typename FmtType, typename... Types>
	static void Logf(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FmtType& Format,
	                 Types... Args)
	{
		static_assert(UE::Core::Private::TIsTCharArray<FmtType>, "Formatting string must be a TCHAR array.");
		static_assert((UE::Core::Private::TIsValidFormatArg<Types> && ...),
		              "UE_LOG arguments must be numbers, enums or pointers; pass an FString as *String");
		LogfImpl(Category, Verbosity, Format, Args...);
	}
	static void LogfImpl(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...);
	/** Writes an already formatted line. */
	static void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message);
};

/** Declares a log category defined elsewhere with DEFINE_LOG_CATEGORY. */
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
	extern struct FLogCategory##CategoryName                                                                           \
	    : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	} CategoryName;

/** Defines a category declared with DECLARE_LOG_CATEGORY_EXTERN. */
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

/** Declares and defines a category local to one source file. */
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
	static struct FLogCategory##CategoryName                                                                           \
	    : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	} CategoryName;

/** Declares a category as a static member of a class. */
#define DECLARE_LOG_CATEGORY_CLASS(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
	struct FLogCategory##CategoryName                                                                                  \
	    : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	};                                                                                                                 \
	inline static FLogCategory##CategoryName CategoryName;

/** Nothing to do: DECLARE_LOG_CATEGORY_CLASS defines the member inline. */
#define DEFINE_LOG_CATEGORY_CLASS(Class, CategoryName)

/** Whether a line of this category and verbosity would be written. */
#define UE_LOG_ACTIVE(CategoryName, Verbosity)                                                                         \
	((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) <=                                                      \
	     std::decay_t<decltype(CategoryName)>::CompileTimeVerbosity &&                                                 \
	 !CategoryName.IsSuppressed(ELogVerbosity::Verbosity))

/** Writes a formatted line to a category; Fatal lines abort after being written. */
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		static_assert(ELogVerbosity::Verbosity > ELogVerbosity::NoLogging &&                                           \
		                  (ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) < ELogVerbosity::NumVerbosity,     \
		              "Verbosity must be a constant in range");                                                        \
		if constexpr ((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) <=                                     \
		              std::decay_t<decltype(CategoryName)>::CompileTimeVerbosity)                                      \
		{                                                                                                              \
			if (ELogVerbosity::Verbosity == ELogVerbosity::Fatal ||                                                    \
			    !CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                  \
			{                                                                                                          \
				FMsg::Logf(CategoryName, ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                 \
				if (ELogVerbosity::Verbosity == ELogVerbosity::Fatal)                                                  \
				{                                                                                                      \
					FDebug::CheckFailed("Fatal error", __FILE__, __LINE__);                                            \
				}                                                                                                      \
			}                                                                                                          \
		}                                                                                                              \
	} while (false)

/** UE_LOG when Condition holds. */
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...)                                                       \
	do                                                                                                                 \
	{                                                                                                                  \
		if (Condition)                                                                                                 \
		{                                                                                                              \
			UE_LOG(CategoryName, Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                                        \
		}                                                                                                              \
	} while (false)

#define UE_GET_LOG_VERBOSITY(CategoryName) CategoryName.GetVerbosity()
#define UE_SET_LOG_VERBOSITY(CategoryName, Verbosity) CategoryName.SetVerbosity(ELogVerbosity::Verbosity)

/** The general-purpose category. */
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
