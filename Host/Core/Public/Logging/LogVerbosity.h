#pragma once

#include "HAL/Platform.h"

/** How important a log line is; lower is more important. */
namespace ELogVerbosity
{
	enum Type : uint8
	{
		NoLogging = 0,
		Fatal,
		Error,
		Warning,
		Display,
		Log,
		Verbose,
		VeryVerbose,
		All = VeryVerbose,
		NumVerbosity,
		VerbosityMask = 0xf,
		SetColor = 0x40,
		BreakOnLog = 0x80,
	};
}

/** The verbosity's name ("Warning", "Log", ...). */
CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
