#pragma once

// printf-style formatting with the engine's conventions: %s and %c take TCHAR values, %hs an
// ANSI string. Everything else follows the C library.

#include "HAL/Platform.h"
#include <cstdarg>
#include <string>

namespace UE::Core::Private
{
	/** Formats Format with the variadic arguments. */
	std::wstring HostVFormat(const TCHAR* Format, va_list Args);
} // namespace UE::Core::Private
