/*
 * Collects log entries into every live FHostLogCapture. Each capture adds itself to a shared
 * registry when constructed and removes itself when destroyed, and Dispatch appends a copy of an
 * entry to each registered capture. Every query works on a snapshot copied under the capture's own
 * lock, so queries can run while other threads dispatch. Locks are taken registry first, then
 * capture. The stderr echo flag is only stored and read here.
 */
#include "Host/HostLogCapture.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
	struct FCaptureRegistry
	{
		std::mutex Mutex;
		std::vector<FHostLogCapture*> Captures;
		// Atomic so it can be read and set without the registry mutex.
		std::atomic<bool> bEchoToStderr{true};
	};

	FCaptureRegistry& GetRegistry()
	{
		static FCaptureRegistry Registry;
		return Registry;
	}

	// A null Category matches any category, and NoLogging as Verbosity matches any verbosity, so
	// Count(nullptr, ELogVerbosity::Warning) counts every warning.
	bool Matches(const FHostLogEntry& Entry, const TCHAR* Category, ELogVerbosity::Type Verbosity)
	{
		return (!Category || Entry.Category.Equals(Category, ESearchCase::CaseSensitive)) &&
		       (Verbosity == ELogVerbosity::NoLogging || Entry.Verbosity == Verbosity);
	}
} // namespace

FString FHostLogEntry::ToLine() const
{
	// Plain Log entries omit the verbosity: "LogFoo: text" against "LogFoo: Warning: text".
	if (Verbosity == ELogVerbosity::Log)
		return FString::Printf(TEXT("%s: %s"), *Category, *Message);
	return FString::Printf(TEXT("%s: %s: %s"), *Category, ToString(Verbosity), *Message);
}

FHostLogCapture::FHostLogCapture()
{
	FCaptureRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	Registry.Captures.push_back(this);
}

FHostLogCapture::~FHostLogCapture()
{
	FCaptureRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	// Removal takes the registry lock, so once the destructor returns, no Dispatch can still be
	// writing into this capture.
	std::erase(Registry.Captures, this);
}

TArray<FHostLogEntry> FHostLogCapture::GetEntries() const
{
	std::lock_guard Lock(Mutex);
	return Entries;
}

TArray<FString> FHostLogCapture::GetLines() const
{
	TArray<FString> Lines;
	// One snapshot per call, so later dispatches do not show up partway through.
	for (const FHostLogEntry& Entry : GetEntries())
		Lines.Add(Entry.ToLine());
	return Lines;
}

TArray<FString> FHostLogCapture::GetMessages(const TCHAR* Category, ELogVerbosity::Type Verbosity) const
{
	TArray<FString> Messages;
	for (const FHostLogEntry& Entry : GetEntries())
		if (Matches(Entry, Category, Verbosity))
			Messages.Add(Entry.Message);
	return Messages;
}

int32 FHostLogCapture::Count(const TCHAR* Category, ELogVerbosity::Type Verbosity) const
{
	int32 Result = 0;
	for (const FHostLogEntry& Entry : GetEntries())
		if (Matches(Entry, Category, Verbosity))
			++Result;
	return Result;
}

// Whole message, case-sensitive; ContainsMessage below matches a part.
bool FHostLogCapture::HasMessage(const FString& Message) const
{
	for (const FHostLogEntry& Entry : GetEntries())
		if (Entry.Message.Equals(Message, ESearchCase::CaseSensitive))
			return true;
	return false;
}

bool FHostLogCapture::ContainsMessage(const FString& Substring) const
{
	for (const FHostLogEntry& Entry : GetEntries())
		if (Entry.Message.Contains(Substring, ESearchCase::CaseSensitive))
			return true;
	return false;
}

void FHostLogCapture::Clear()
{
	std::lock_guard Lock(Mutex);
	Entries.Empty();
}

void FHostLogCapture::SetEchoToStderr(bool bEcho)
{
	GetRegistry().bEchoToStderr = bEcho;
}

bool FHostLogCapture::GetEchoToStderr()
{
	return GetRegistry().bEchoToStderr;
}

void FHostLogCapture::Dispatch(const FHostLogEntry& Entry)
{
	FCaptureRegistry& Registry = GetRegistry();
	// Holding the registry lock for the whole loop keeps captures from being destroyed while they
	// are written to.
	std::lock_guard Lock(Registry.Mutex);
	for (FHostLogCapture* Capture : Registry.Captures)
	{
		std::lock_guard CaptureLock(Capture->Mutex);
		Capture->Entries.Add(Entry);
	}
}
