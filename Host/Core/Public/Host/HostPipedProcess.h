#pragma once

// A program started with an argument vector (never through a shell) whose standard input is a pipe
// that the caller writes: how Host streams rendered frames into an encoder. Its error output is kept
// for the caller's messages. Host-only.

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

/** A running program fed through its standard input. */
class CORE_API FHostPipedProcess
{
public:
	/** Starts Program (looked up on PATH when it has no slash) with Args; null with OutError when it cannot start. */
	static TUniquePtr<FHostPipedProcess> Start(const FString& Program, const TArray<FString>& Args, FString& OutError);
	/** Stops a program still running (closing its input, then killing it). */
	~FHostPipedProcess();

	/** Writes bytes to the program's input; false when the program no longer reads it. */
	bool Write(const void* Data, int64 Size);
	/** Closes the program's input and waits for it to end; returns its exit code (128 + signal when a signal ended
	 * it, -1 when it could not be waited for). */
	int32 CloseAndWait();
	/** What the program wrote to its error output so far (the last 16 KiB at most). */
	FString GetErrorOutput() const;

private:
	FHostPipedProcess() = default;

	int32 Pid = -1;
	int32 InputFd = -1;
	FString ErrorFile;
	bool bEnded = false;
	int32 ExitCode = -1;
};
