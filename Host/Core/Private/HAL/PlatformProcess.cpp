#include "HAL/PlatformProcess.h"

#include "Containers/StringConv.h"

#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	/** Splits a command line into arguments the way the engine reads one. */
	std::vector<std::string> SplitParams(const TCHAR* Params)
	{
		std::vector<std::string> Args;
		if (!Params)
		{
			return Args;
		}
		std::wstring Current;
		bool bInArg = false;
		bool bQuoted = false;
		for (const TCHAR* P = Params; *P; ++P)
		{
			const TCHAR C = *P;
			if (C == TEXT('\\') && P[1] == TEXT('"'))
			{
				Current += TEXT('"');
				bInArg = true;
				++P;
			}
			else if (C == TEXT('"'))
			{
				bQuoted = !bQuoted;
				bInArg = true; // "" is an empty argument
			}
			else if (!bQuoted && (C == TEXT(' ') || C == TEXT('\t') || C == TEXT('\r') || C == TEXT('\n')))
			{
				if (bInArg)
				{
					Args.emplace_back(FTCHARToUTF8(Current.c_str()).Get());
					Current.clear();
					bInArg = false;
				}
			}
			else
			{
				Current += C;
				bInArg = true;
			}
		}
		if (bInArg)
		{
			Args.emplace_back(FTCHARToUTF8(Current.c_str()).Get());
		}
		return Args;
	}

	struct FSpawnPlan
	{
		std::string Program;
		std::vector<std::string> Args;
		std::string WorkingDirectory;
	};

	FSpawnPlan MakePlan(const TCHAR* URL, const TCHAR* Params, const TCHAR* WorkingDirectory)
	{
		FSpawnPlan Plan;
		Plan.Program = URL ? FTCHARToUTF8(URL).Get() : "";
		Plan.Args = SplitParams(Params);
		if (WorkingDirectory && *WorkingDirectory)
		{
			Plan.WorkingDirectory = FTCHARToUTF8(WorkingDirectory).Get();
		}
		return Plan;
	}

	/** Starts the plan with the given file actions; the child's pid, or -1. */
	pid_t Spawn(const FSpawnPlan& Plan, posix_spawn_file_actions_t* Actions)
	{
		if (Plan.Program.empty())
		{
			return -1;
		}
		if (!Plan.WorkingDirectory.empty())
		{
			posix_spawn_file_actions_addchdir_np(Actions, Plan.WorkingDirectory.c_str());
		}
		std::vector<char*> Argv;
		Argv.push_back(const_cast<char*>(Plan.Program.c_str()));
		for (const std::string& Arg : Plan.Args)
		{
			Argv.push_back(const_cast<char*>(Arg.c_str()));
		}
		Argv.push_back(nullptr);
		pid_t Pid = -1;
		// A bare program name is looked up on PATH; anything with a folder is taken as it is.
		const bool bSearchPath = Plan.Program.find('/') == std::string::npos;
		const int Rc = bSearchPath ? posix_spawnp(&Pid, Plan.Program.c_str(), Actions, nullptr, Argv.data(), environ)
		                           : posix_spawn(&Pid, Plan.Program.c_str(), Actions, nullptr, Argv.data(), environ);
		return Rc == 0 ? Pid : -1;
	}

	int32 ExitCodeOf(int Status)
	{
		if (WIFEXITED(Status))
		{
			return WEXITSTATUS(Status);
		}
		return WIFSIGNALED(Status) ? 128 + WTERMSIG(Status) : -1;
	}

	int WaitFor(pid_t Pid, int Flags)
	{
		int Status = 0;
		pid_t Rc;
		do
		{
			Rc = waitpid(Pid, &Status, Flags);
		} while (Rc < 0 && errno == EINTR);
		return Rc == Pid ? Status : (Rc == 0 ? -2 : -1);
	}

	/** Reads both pipes to their end at once, so that a child filling one never blocks. */
	void DrainPipes(int OutFd, int ErrFd, std::string& Out, std::string& Err)
	{
		pollfd Fds[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
		std::string* Sinks[2] = {&Out, &Err};
		int Open = 2;
		char Chunk[65536];
		while (Open > 0)
		{
			if (poll(Fds, 2, -1) < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				break;
			}
			for (int i = 0; i < 2; ++i)
			{
				if (Fds[i].fd < 0 || !(Fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
				{
					continue;
				}
				const ssize_t Got = read(Fds[i].fd, Chunk, sizeof(Chunk));
				if (Got > 0)
				{
					Sinks[i]->append(Chunk, static_cast<size_t>(Got));
				}
				else if (Got == 0 || errno != EINTR)
				{
					Fds[i].fd = -1;
					--Open;
				}
			}
		}
	}
} // namespace

void* FPlatformProcess::GetDllHandle(const TCHAR* Filename)
{
	if (!Filename || !*Filename)
	{
		return nullptr;
	}
	return dlopen(FTCHARToUTF8(Filename).Get(), RTLD_NOW | RTLD_LOCAL);
}

void* FPlatformProcess::GetDllExport(void* DllHandle, const TCHAR* ProcName)
{
	if (!DllHandle || !ProcName)
	{
		return nullptr;
	}
	return dlsym(DllHandle, FTCHARToUTF8(ProcName).Get());
}

void FPlatformProcess::FreeDllHandle(void* DllHandle)
{
	if (DllHandle)
	{
		dlclose(DllHandle);
	}
}

bool FPlatformProcess::ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut,
                                   FString* OutStdErr, const TCHAR* OptionalWorkingDirectory,
                                   bool /*bShouldEndWithParentProcess*/)
{
	const FSpawnPlan Plan = MakePlan(URL, Params, OptionalWorkingDirectory);
	// Close-on-exec pipes: a program started by another thread at the same moment must not
	// inherit these ends, or this call would wait for that program too.
	int OutPipe[2];
	int ErrPipe[2];
	if (pipe2(OutPipe, O_CLOEXEC) != 0)
	{
		return false;
	}
	if (pipe2(ErrPipe, O_CLOEXEC) != 0)
	{
		close(OutPipe[0]);
		close(OutPipe[1]);
		return false;
	}
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_adddup2(&Actions, OutPipe[1], STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&Actions, ErrPipe[1], STDERR_FILENO);
	const pid_t Pid = Spawn(Plan, &Actions);
	posix_spawn_file_actions_destroy(&Actions);
	close(OutPipe[1]);
	close(ErrPipe[1]);
	if (Pid < 0)
	{
		close(OutPipe[0]);
		close(ErrPipe[0]);
		return false;
	}

	std::string Out;
	std::string Err;
	DrainPipes(OutPipe[0], ErrPipe[0], Out, Err);
	close(OutPipe[0]);
	close(ErrPipe[0]);
	const int Status = WaitFor(Pid, 0);

	if (OutReturnCode)
	{
		*OutReturnCode = Status < 0 ? -1 : ExitCodeOf(Status);
	}
	if (OutStdOut)
	{
		const FUTF8ToTCHAR Text(Out.data(), static_cast<int32>(Out.size()));
		*OutStdOut = FString(Text.Length(), Text.Get());
	}
	if (OutStdErr)
	{
		const FUTF8ToTCHAR Text(Err.data(), static_cast<int32>(Err.size()));
		*OutStdErr = FString(Text.Length(), Text.Get());
	}
	return true;
}

FProcHandle FPlatformProcess::CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached,
                                         bool /*bLaunchHidden*/, bool /*bLaunchReallyHidden*/, uint32* OutProcessID,
                                         int32 /*PriorityModifier*/, const TCHAR* OptionalWorkingDirectory,
                                         void* PipeWriteChild, void* PipeReadChild)
{
	if (PipeWriteChild || PipeReadChild)
	{
		return FProcHandle();
	}
	const FSpawnPlan Plan = MakePlan(URL, Parms, OptionalWorkingDirectory);
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	if (bLaunchDetached)
	{
		posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	}
	const pid_t Pid = Spawn(Plan, &Actions);
	posix_spawn_file_actions_destroy(&Actions);
	if (Pid < 0)
	{
		return FProcHandle();
	}
	if (OutProcessID)
	{
		*OutProcessID = static_cast<uint32>(Pid);
	}
	return FProcHandle(Pid);
}

bool FPlatformProcess::IsProcRunning(FProcHandle& ProcessHandle)
{
	if (!ProcessHandle.IsValid() || ProcessHandle.bEnded)
	{
		return false;
	}
	const int Status = WaitFor(ProcessHandle.Pid, WNOHANG);
	if (Status == -2)
	{
		return true;
	}
	ProcessHandle.bEnded = true;
	ProcessHandle.ReturnCode = Status < 0 ? -1 : ExitCodeOf(Status);
	return false;
}

void FPlatformProcess::WaitForProc(FProcHandle& ProcessHandle)
{
	if (!ProcessHandle.IsValid() || ProcessHandle.bEnded)
	{
		return;
	}
	const int Status = WaitFor(ProcessHandle.Pid, 0);
	ProcessHandle.bEnded = true;
	ProcessHandle.ReturnCode = Status < 0 ? -1 : ExitCodeOf(Status);
}

bool FPlatformProcess::GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode)
{
	if (IsProcRunning(ProcHandle) || !ProcHandle.bEnded)
	{
		return false;
	}
	if (ReturnCode)
	{
		*ReturnCode = ProcHandle.ReturnCode;
	}
	return true;
}

void FPlatformProcess::CloseProc(FProcHandle& ProcessHandle)
{
	if (ProcessHandle.IsValid() && !ProcessHandle.bEnded && IsProcRunning(ProcessHandle))
	{
		// Nobody waits for it any more: reap it when it ends so that it leaves no zombie.
		const pid_t Pid = ProcessHandle.Get();
		std::thread([Pid] { WaitFor(Pid, 0); }).detach();
	}
	ProcessHandle.Reset();
}

void FPlatformProcess::Sleep(float Seconds)
{
	if (Seconds > 0.0f)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
	}
}
