#pragma once

// Test seam: collects every log line written while it exists, with category, verbosity and text.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include <mutex>

/** One captured log line. */
struct CORE_API FHostLogEntry
{
	FString Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;

	/** The line as written to stderr: "<Category>: <Verbosity>: <Message>" ("<Category>: <Message>" for Log). */
	FString ToLine() const;
};

/** Captures log lines from construction to destruction; several captures may be active at once. */
class CORE_API FHostLogCapture
{
public:
	FHostLogCapture();
	~FHostLogCapture();
	FHostLogCapture(const FHostLogCapture&) = delete;
	FHostLogCapture& operator=(const FHostLogCapture&) = delete;

	/** Every captured line so far, in order. */
	TArray<FHostLogEntry> GetEntries() const;
	/** The captured lines as written to stderr. */
	TArray<FString> GetLines() const;
	/** Messages of one category (all categories when null), optionally of one verbosity only. */
	TArray<FString> GetMessages(const TCHAR* Category = nullptr,
	                            ELogVerbosity::Type Verbosity = ELogVerbosity::NoLogging) const;
	/** How many lines match the category (any when null) and verbosity (any when NoLogging). */
	int32 Count(const TCHAR* Category = nullptr, ELogVerbosity::Type Verbosity = ELogVerbosity::NoLogging) const;
	/** Whether a message equal to Message (case-sensitive) was captured. */
	bool HasMessage(const FString& Message) const;
	/** Whether a message containing Substring (case-sensitive) was captured. */
	bool ContainsMessage(const FString& Substring) const;
	/** Forgets the lines captured so far. */
	void Clear();

	/** Whether log lines are also written to stderr (on by default). */
	static void SetEchoToStderr(bool bEcho);
	static bool GetEchoToStderr();

	/** Called by the logger for every line written; Host code only. */
	static void Dispatch(const FHostLogEntry& Entry);

private:
	mutable std::mutex Mutex;
	TArray<FHostLogEntry> Entries;
};
