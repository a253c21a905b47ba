#include "Misc/AssertionMacros.h"
#include "Containers/StringConv.h"
#include "Misc/HostPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
	void WriteAssertion(const char* Kind, const char* Expr, const char* File, int32 Line, const TCHAR* Format,
	                    va_list Args)
	{
		std::string Message;
		if (Format)
			Message = StringCast<ANSICHAR>(UE::Core::Private::HostVFormat(Format, Args).c_str()).Get();
		std::fprintf(stderr, "%s failed: %s [File:%s] [Line: %d]%s%s\n", Kind, Expr, File, int(Line),
		             Message.empty() ? "" : "\n", Message.c_str());
		std::fflush(stderr);
	}
} // namespace

void FDebug::CheckFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	WriteAssertion("Assertion", Expr, File, Line, Format, Args);
	va_end(Args);
	std::abort();
}

bool FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	WriteAssertion("Ensure condition", Expr, File, Line, Format, Args);
	va_end(Args);
	return false;
}
