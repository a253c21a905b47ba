#include "VirtualScreen.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
	// Xvfb choosing its own number (-displayfd alone) is not safe when several start at once: a server
	// probing a number another has just taken unlinks that server's socket file before it notices, and
	// clients of the first can no longer connect. So each caller first claims a number with an advisory
	// lock, far above the numbers desktop sessions and self-numbering servers use, and then starts Xvfb
	// on exactly that number.
	constexpr int FirstDisplay = 200;
	constexpr int LastDisplay = 999;

	bool Exists(const std::string& Path)
	{
		struct stat Info;
		return stat(Path.c_str(), &Info) == 0;
	}

	/** Locks the claim file of Number without waiting; -1 when someone holds it. */
	int Claim(int Number)
	{
		const std::string Path = "/tmp/.ostra-xvfb-" + std::to_string(Number) + ".lock";
		const int Fd = open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
		if (Fd < 0)
		{
			return -1;
		}
		if (flock(Fd, LOCK_EX | LOCK_NB) != 0)
		{
			close(Fd);
			return -1;
		}
		return Fd;
	}

	/** Starts Xvfb on Number; the server keeps a copy of the claim, so an orphaned server still holds it. */
	pid_t Spawn(const std::string& Program, int Number, const std::string& ScreenSize, int LockFd, int ReadyFd)
	{
		std::vector<std::string> Args = {Program,
		                                 ":" + std::to_string(Number),
		                                 "-displayfd",
		                                 std::to_string(ReadyFd),
		                                 "-screen",
		                                 "0",
		                                 ScreenSize + "x24",
		                                 "-nolisten",
		                                 "tcp"};
		std::vector<char*> Argv;
		for (std::string& Arg : Args)
		{
			Argv.push_back(Arg.data());
		}
		Argv.push_back(nullptr);
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		// Duplicating a descriptor onto itself clears its close-on-exec flag in the child only.
		posix_spawn_file_actions_adddup2(&Actions, LockFd, LockFd);
		posix_spawn_file_actions_adddup2(&Actions, ReadyFd, ReadyFd);
		posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
		pid_t Pid = -1;
		const int Rc = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		return Rc == 0 ? Pid : -1;
	}
} // namespace

namespace VirtualScreen
{
	FScreen Start(const std::string& Program, const std::string& ScreenSize)
	{
		int Failures = 0;
		for (int Number = FirstDisplay; Number <= LastDisplay && Failures < 8; ++Number)
		{
			const std::string Num = std::to_string(Number);
			// A socket or lock file left by a server we do not know of: that number is someone else's.
			if (Exists("/tmp/.X11-unix/X" + Num) || Exists("/tmp/.X" + Num + "-lock"))
			{
				continue;
			}
			const int LockFd = Claim(Number);
			if (LockFd < 0)
			{
				continue;
			}
			int Fds[2];
			if (pipe2(Fds, O_CLOEXEC) != 0)
			{
				close(LockFd);
				return FScreen();
			}
			FScreen Screen;
			Screen.Pid = Spawn(Program, Number, ScreenSize, LockFd, Fds[1]);
			close(Fds[1]);
			std::string Ready;
			char C;
			while (Screen.Pid > 0 && read(Fds[0], &C, 1) == 1 && C != '\n')
			{
				Ready += C;
			}
			close(Fds[0]);
			Screen.LockFd = LockFd;
			if (Ready == Num)
			{
				Screen.Display = ":" + Num;
				return Screen;
			}
			// The server could not take the number (or could not start at all): try the next one.
			const bool bStarted = Screen.Pid > 0;
			Stop(Screen);
			if (!bStarted)
			{
				return FScreen();
			}
			++Failures;
		}
		return FScreen();
	}

	void Stop(FScreen& Screen)
	{
		if (Screen.Pid > 0)
		{
			kill(Screen.Pid, SIGTERM);
			waitpid(Screen.Pid, nullptr, 0);
		}
		if (Screen.LockFd >= 0)
		{
			close(Screen.LockFd);
		}
		Screen.Pid = -1;
		Screen.LockFd = -1;
		Screen.Display.clear();
	}
} // namespace VirtualScreen
