// Programs fed through a pipe, started with posix_spawn.

#include "Host/HostPipedProcess.h"

#include "Containers/StringConv.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to the child so it inherits this process's environment.
extern char** environ;

namespace
{
	// Follows the shell convention: a child ended by SIGTERM (15) gives 143. Any other status
	// gives -1.
	int32 ExitCodeOf(int Status)
	{
		if (WIFEXITED(Status))
		{
			return WEXITSTATUS(Status);
		}
		if (WIFSIGNALED(Status))
		{
			return 128 + WTERMSIG(Status);
		}
		return -1;
	}
} // namespace

TUniquePtr<FHostPipedProcess> FHostPipedProcess::Start(const FString& Program, const TArray<FString>& Args,
                                                       FString& OutError)
{
	// A program that exits early must not kill the writer with SIGPIPE: its writes fail instead.
	signal(SIGPIPE, SIG_IGN);

	// mkstemp replaces XXXXXX with a unique name and creates the file. The child's stderr goes
	// there so GetErrorOutput can read it afterwards.
	char ErrorTemplate[] = "/tmp/host_piped_stderr_XXXXXX";
	const int ErrorFd = mkstemp(ErrorTemplate);
	if (ErrorFd < 0)
	{
		OutError = TEXT("Could not create a file for the program's error output.");
		return nullptr;
	}
	int Pipe[2];
	// Close-on-exec keeps both ends out of other spawned programs; the dup2 onto stdin makes a
	// copy that stays open in the child.
	if (pipe2(Pipe, O_CLOEXEC) != 0)
	{
		close(ErrorFd);
		unlink(ErrorTemplate);
		OutError = TEXT("Could not create a pipe.");
		return nullptr;
	}

	std::vector<std::string> Storage;
	Storage.push_back(TCHAR_TO_UTF8(*Program));
	for (const FString& Arg : Args)
	{
		Storage.push_back(TCHAR_TO_UTF8(*Arg));
	}
	std::vector<char*> Argv;
	for (std::string& Item : Storage)
	{
		Argv.push_back(Item.data());
	}
	Argv.push_back(nullptr);

	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_adddup2(&Actions, Pipe[0], STDIN_FILENO);
	// The program's standard output is discarded.
	posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_adddup2(&Actions, ErrorFd, STDERR_FILENO);
	pid_t Pid = -1;
	// posix_spawnp searches PATH, and it returns an error number rather than setting errno, hence
	// strerror(Result).
	const int Result = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	// The child has its own copies. Closing the parent's read end lets writes fail with EPIPE once
	// the child exits, instead of blocking on a full pipe.
	close(Pipe[0]);
	close(ErrorFd);
	if (Result != 0)
	{
		close(Pipe[1]);
		unlink(ErrorTemplate);
		OutError = FString::Printf(TEXT("Could not start '%s': %s."), *Program, UTF8_TO_TCHAR(strerror(Result)));
		return nullptr;
	}
	TUniquePtr<FHostPipedProcess> Process(new FHostPipedProcess());
	Process->Pid = Pid;
	Process->InputFd = Pipe[1];
	Process->ErrorFile = UTF8_TO_TCHAR(ErrorTemplate);
	return Process;
}

FHostPipedProcess::~FHostPipedProcess()
{
	// Dropped without CloseAndWait: input is closed, the child is sent SIGTERM and is reaped so it
	// leaves no zombie.
	if (!bEnded && Pid > 0)
	{
		if (InputFd >= 0)
		{
			close(InputFd);
			InputFd = -1;
		}
		kill(Pid, SIGTERM);
		int Status = 0;
		waitpid(Pid, &Status, 0);
	}
	if (InputFd >= 0)
	{
		close(InputFd);
	}
	if (!ErrorFile.IsEmpty())
	{
		unlink(TCHAR_TO_UTF8(*ErrorFile));
	}
}

bool FHostPipedProcess::Write(const void* Data, int64 Size)
{
	const char* Bytes = static_cast<const char*>(Data);
	while (Size > 0 && InputFd >= 0)
	{
		// Writes at most 1 MiB per call, and a partial write continues from where it stopped. An
		// error such as EPIPE after the child exits returns false.
		const ssize_t Written = write(InputFd, Bytes, size_t(FMath::Min<int64>(Size, 1 << 20)));
		if (Written < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			return false;
		}
		Bytes += Written;
		Size -= Written;
	}
	// Also false when the input was closed before all bytes were written.
	return Size == 0;
}

int32 FHostPipedProcess::CloseAndWait()
{
	if (InputFd >= 0)
	{
		close(InputFd);
		InputFd = -1;
	}
	if (!bEnded && Pid > 0)
	{
		int Status = 0;
		pid_t Waited;
		do
		{
			Waited = waitpid(Pid, &Status, 0);
		} while (Waited < 0 && errno == EINTR);
		bEnded = true;
		// The code is stored, so later calls return it without waiting again.
		ExitCode = Waited == Pid ? ExitCodeOf(Status) : -1;
	}
	return ExitCode;
}

FString FHostPipedProcess::GetErrorOutput() const
{
	FILE* File = ErrorFile.IsEmpty() ? nullptr : fopen(TCHAR_TO_UTF8(*ErrorFile), "rb");
	if (!File)
	{
		return FString();
	}
	fseek(File, 0, SEEK_END);
	const long Size = ftell(File);
	// Only the last 16384 bytes are read: a 20000-byte file is read from offset 3616.
	const long Keep = Size > 16384 ? 16384 : Size;
	fseek(File, Size - Keep, SEEK_SET);
	std::string Text(size_t(Keep), '\0');
	const size_t Read = fread(Text.data(), 1, Text.size(), File);
	fclose(File);
	Text.resize(Read);
	return FString(UTF8_TO_TCHAR(Text.c_str())).TrimStartAndEnd();
}
