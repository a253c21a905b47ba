#pragma once

// Processes and dynamic libraries of the platform: loading a library and its functions, starting a
// program with arguments (never through a shell), waiting for it and reading its output; the user's
// settings folder and opening a URL in the browser.

#include "HAL/Platform.h"
#include "Containers/UnrealString.h"

/** A started process; invalid when the start failed. */
struct FProcHandle
{
	FProcHandle() = default;
	explicit FProcHandle(int32 InPid) : Pid(InPid) {}

	bool IsValid() const { return Pid > 0; }
	void Reset() { *this = FProcHandle(); }
	/** The process id. */
	int32 Get() const { return Pid; }

private:
	friend struct FPlatformProcess;
	int32 Pid = -1;
	bool bEnded = false; // reaped; ReturnCode holds its result
	int32 ReturnCode = -1;
};

/** What the platform offers for processes and libraries. */
struct CORE_API FPlatformProcess
{
	/** Loads a shared library; null when it cannot be loaded. */
	static void* GetDllHandle(const TCHAR* Filename);

	/** The address of a function exported by a loaded library, or null. */
	static void* GetDllExport(void* DllHandle, const TCHAR* ProcName);

	/** Releases a library from GetDllHandle. */
	static void FreeDllHandle(void* DllHandle);

	/** Runs URL with Params (split into arguments as a command line is: blanks separate, double
	 * quotes group and are removed, \" is a literal quote), waits for it and captures its output.
	 * False, with the outputs untouched, when the program could not be started; otherwise true with
	 * its exit code (128 + signal number when a signal ended it). Safe from any thread. */
	static bool ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut,
	                        FString* OutStdErr, const TCHAR* OptionalWorkingDirectory = nullptr,
	                        bool bShouldEndWithParentProcess = false);

	/** Starts URL with Params (split as for ExecProcess) and returns at once. Its standard streams
	 * are the caller's unless it is detached, whose streams go nowhere. Pipes are not supported here
	 * and must be null. */
	static FProcHandle CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden,
	                              bool bLaunchReallyHidden, uint32* OutProcessID, int32 PriorityModifier,
	                              const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild,
	                              void* PipeReadChild = nullptr);

	/** Whether the process is still running. */
	static bool IsProcRunning(FProcHandle& ProcessHandle);

	/** Blocks until the process has ended. */
	static void WaitForProc(FProcHandle& ProcessHandle);

	/** The exit code of an ended process; false while it runs. */
	static bool GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode);

	/** Lets go of the handle; a process still running goes on alone and is reaped when it ends. */
	static void CloseProc(FProcHandle& ProcessHandle);

	/** Suspends the calling thread. */
	static void Sleep(float Seconds);

	/** The user's settings folder with a trailing slash: $XDG_CONFIG_HOME, else ~/.config (Host seam:
	 * Host/HostUserSettingsDir.h). The text stays valid until that seam changes the folder. */
	static const TCHAR* UserSettingsDir();

	/** Opens URL (with Parms appended after a blank, when given) in the user's browser: the browser
	 * hook of Host/HostBrowser.h when one is installed, else the URL is recorded and printed. Never
	 * runs a shell. Error, when given, is emptied. */
	static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
};
