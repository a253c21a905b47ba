#include "Logging/LogMacros.h"
#include "Containers/StringConv.h"
#include "Host/HostLogCapture.h"
#include "Misc/HostPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

DEFINE_LOG_CATEGORY(LogTemp);

void FMsg::LogfImpl(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	FString Message(UE::Core::Private::HostVFormat(Format, Args));
	va_end(Args);
	Log(Category.GetCategoryName(), Verbosity, Message);
}

void FMsg::Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	FHostLogEntry Entry;
	Entry.Category = Category.ToString();
	Entry.Verbosity = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	Entry.Message = Message;

	if (FHostLogCapture::GetEchoToStderr())
	{
		// One write per line, under a lock, so lines from several threads never interleave.
		static std::mutex OutputMutex;
		const FTCHARToUTF8 Line(*(Entry.ToLine() + TEXT("\n")));
		std::lock_guard Lock(OutputMutex);
		std::fwrite(Line.Get(), 1, size_t(Line.Length()), stderr);
		std::fflush(stderr);
	}
	FHostLogCapture::Dispatch(Entry);
}
