// Host's processes and libraries: argument splitting, captured output, exit codes, launch
// failures, concurrent runs and dynamic symbols.

#include "HAL/PlatformProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <type_traits>
#include <vector>

TEST(HostPlatformProcess, ExecCapturesBothStreamsAndTheExitCode)
{
	int32 Code = -1;
	FString Out;
	FString Err;
	// The quoted script reaches sh as one argument; stdout and stderr are captured separately and
	// the exit status becomes Code.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/bin/sh"), TEXT("-c \"echo out; echo err >&2; exit 3\""), &Code,
	                                          &Out, &Err));
	EXPECT_EQ(Code, 3);
	EXPECT_STREQ(*Out, TEXT("out\n"));
	EXPECT_STREQ(*Err, TEXT("err\n"));

	// A child killed by signal 9 reports 128 + 9 = 137. The output pointers may be null.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/bin/sh"), TEXT("-c \"kill -9 $$\""), &Code, nullptr, nullptr));
	EXPECT_EQ(Code, 128 + 9);
}

TEST(HostPlatformProcess, ParamsAreSplitIntoArgumentsWithoutAShell)
{
	struct Case
	{
		const TCHAR* Params;
		const TCHAR* Printed;
	};
	// Whitespace separates arguments, and runs of it collapse. Double quotes group words, "" gives
	// an empty argument, and \" gives a literal quote. Shell characters such as $, ;, |,
	// backquotes and * pass through unexpanded.
	const Case Cases[] = {
	    {TEXT("a \"b c\"   d"), TEXT("[a][b c][d]")},
	    {TEXT("\"\" x"), TEXT("[][x]")},
	    {TEXT("say\\\"hi\\\""), TEXT("[say\"hi\"]")},
	    {TEXT("$HOME;rm -rf x|cat `id` *"), TEXT("[$HOME;rm][-rf][x|cat][`id`][*]")},
	    {TEXT("create --zstd 18 \"/tmp/a b/in.exr\" \"/tmp/a b/out.ktx2\""),
	     TEXT("[create][--zstd][18][/tmp/a b/in.exr][/tmp/a b/out.ktx2]")},
	};
	for (const Case& C : Cases)
	{
		int32 Code = -1;
		FString Out;
		// printf reuses its format for each remaining argument, so every argument is printed in
		// its own brackets.
		const FString Params = FString(TEXT("\"[%s]\" ")) + C.Params;
		ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/usr/bin/printf"), *Params, &Code, &Out, nullptr));
		EXPECT_EQ(Code, 0);
		EXPECT_STREQ(*Out, C.Printed) << *Params;
	}
}

TEST(HostPlatformProcess, ALaunchFailureIsNotAnExitCode)
{
	int32 Code = -1;
	FString Out(TEXT("untouched"));
	// A program that cannot start makes ExecProcess return false, leaving Code and Out untouched.
	EXPECT_FALSE(FPlatformProcess::ExecProcess(TEXT("/no/such/program"), TEXT("x"), &Code, &Out, nullptr));
	EXPECT_EQ(Code, -1);
	EXPECT_STREQ(*Out, TEXT("untouched"));
	// A bare name that is not found on PATH fails the same way.
	EXPECT_FALSE(FPlatformProcess::ExecProcess(TEXT("no-such-program-on-path"), TEXT(""), &Code, nullptr, nullptr));

	// By contrast, a program that runs and exits with 1 returns true with Code 1.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/bin/false"), TEXT(""), &Code, nullptr, nullptr));
	EXPECT_EQ(Code, 1);
}

TEST(HostPlatformProcess, RunsInTheGivenWorkingFolder)
{
	// canonical resolves symlinks in the temp path, as pwd's output may.
	const std::string Folder = std::filesystem::canonical(std::filesystem::temp_directory_path()).string();
	const FString Expected = FString(Folder.c_str()) + TEXT("\n");
	int32 Code = -1;
	FString Out;
	// A bare program name is found on PATH, and the last argument sets the child's working folder.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("pwd"), TEXT(""), &Code, &Out, nullptr, *FString(Folder.c_str())));
	EXPECT_STREQ(*Out, *Expected);
}

TEST(HostPlatformProcess, LargeOutputOnBothStreamsDoesNotStall)
{
	int32 Code = -1;
	FString Out;
	FString Err;
	// Each stream gets far more than the 64 KiB a default Linux pipe holds. If only one pipe were
	// read until the end, the child would block on the other and the run would never finish.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(
	    TEXT("/bin/sh"), TEXT("-c \"yes e | head -c 300000 >&2; yes o | head -c 500000\""), &Code, &Out, &Err));
	EXPECT_EQ(Code, 0);
	EXPECT_EQ(Out.Len(), 500000);
	EXPECT_EQ(Err.Len(), 300000);
}

TEST(HostPlatformProcess, ManyThreadsRunProgramsAtOnce)
{
	std::atomic<int> Wrong{0};
	std::vector<std::thread> Threads;
	// 16 threads each run 5 programs, 80 runs in all. Every word is unique, so output delivered to
	// the wrong caller is counted as Wrong.
	for (int t = 0; t < 16; ++t)
	{
		Threads.emplace_back(
		    [t, &Wrong]
		    {
			    for (int i = 0; i < 5; ++i)
			    {
				    const FString Word = FString::Printf(TEXT("t%d_%d"), t, i);
				    int32 Code = -1;
				    FString Out;
				    const bool bRan = FPlatformProcess::ExecProcess(
				        TEXT("/bin/sh"), *FString::Printf(TEXT("-c \"sleep 0.01; echo %s\""), *Word), &Code, &Out,
				        nullptr);
				    if (!bRan || Code != 0 || Out != Word + TEXT("\n"))
				    {
					    ++Wrong;
				    }
			    }
		    });
	}
	for (std::thread& T : Threads)
	{
		T.join();
	}
	EXPECT_EQ(Wrong.load(), 0);
}

TEST(HostPlatformProcess, CreateProcStartsAndReportsTheEnd)
{
	uint32 Pid = 0;
	// The sleep keeps the child alive long enough for the running checks that follow.
	FProcHandle Proc = FPlatformProcess::CreateProc(TEXT("/bin/sh"), TEXT("-c \"sleep 0.2; exit 4\""), true, false,
	                                                false, &Pid, 0, nullptr, nullptr);
	ASSERT_TRUE(Proc.IsValid());
	// The process id written through the out-parameter equals the one the handle reports through
	// Get.
	EXPECT_EQ(static_cast<int32>(Pid), Proc.Get());
	EXPECT_TRUE(FPlatformProcess::IsProcRunning(Proc));
	int32 Code = -1;
	// No return code is available while the process still runs.
	EXPECT_FALSE(FPlatformProcess::GetProcReturnCode(Proc, &Code));
	FPlatformProcess::WaitForProc(Proc);
	EXPECT_FALSE(FPlatformProcess::IsProcRunning(Proc));
	ASSERT_TRUE(FPlatformProcess::GetProcReturnCode(Proc, &Code));
	EXPECT_EQ(Code, 4);
	FPlatformProcess::CloseProc(Proc);
	// CloseProc invalidates the handle passed by reference.
	EXPECT_FALSE(Proc.IsValid());

	// A program that cannot start yields an invalid handle, and the null process-id pointer is
	// accepted.
	EXPECT_FALSE(FPlatformProcess::CreateProc(TEXT("/no/such/program"), TEXT(""), true, false, false, nullptr, 0,
	                                          nullptr, nullptr)
	                 .IsValid());
}

TEST(HostPlatformProcess, LoadsLibrariesAndTheirFunctions)
{
	// A library name without a path is looked up the usual way.
	void* Handle = FPlatformProcess::GetDllHandle(TEXT("libm.so.6"));
	ASSERT_NE(Handle, nullptr);
	EXPECT_NE(FPlatformProcess::GetDllExport(Handle, TEXT("cos")), nullptr);
	// A missing symbol and a missing library both give null rather than failing the test run.
	EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, TEXT("no_such_function")), nullptr);
	FPlatformProcess::FreeDllHandle(Handle);
	EXPECT_EQ(FPlatformProcess::GetDllHandle(TEXT("/no/such/library.so")), nullptr);
}

// The engine's signatures, kept exact: library and pipe handles are writable void*, outputs are pointers
// the caller may leave null, process handles are taken by non-const reference, and a handle gives its
// process id through Get.
TEST(HostPlatformProcess, SignaturesAreTheEnginesOwn)
{
	static_assert(std::is_same_v<decltype(&FPlatformProcess::GetDllHandle), void* (*)(const TCHAR*)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::GetDllExport), void* (*)(void*, const TCHAR*)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::FreeDllHandle), void (*)(void*)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::ExecProcess),
	                             bool (*)(const TCHAR*, const TCHAR*, int32*, FString*, FString*, const TCHAR*, bool)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::CreateProc),
	                             FProcHandle (*)(const TCHAR*, const TCHAR*, bool, bool, bool, uint32*, int32,
	                                             const TCHAR*, void*, void*)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::IsProcRunning), bool (*)(FProcHandle&)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::WaitForProc), void (*)(FProcHandle&)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::CloseProc), void (*)(FProcHandle&)>);
	static_assert(std::is_same_v<decltype(&FPlatformProcess::GetProcReturnCode), bool (*)(FProcHandle&, int32*)>);
	static_assert(
	    std::is_same_v<decltype(&FPlatformProcess::LaunchURL), void (*)(const TCHAR*, const TCHAR*, FString*)>);
	// An int32 must not silently become a process handle.
	static_assert(!std::is_convertible_v<int32, FProcHandle>);

	// A default-made handle is invalid, and its process id is not positive.
	const FProcHandle Invalid;
	EXPECT_FALSE(Invalid.IsValid());
	EXPECT_LE(Invalid.Get(), 0);
}
