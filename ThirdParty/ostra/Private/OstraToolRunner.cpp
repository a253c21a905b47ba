#include "OstraToolRunner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostra
{
	namespace
	{
		std::string Trim(const std::string& Text)
		{
			const size_t First = Text.find_first_not_of(" \t\r\n");
			if (First == std::string::npos)
			{
				return std::string();
			}
			const size_t Last = Text.find_last_not_of(" \t\r\n");
			return Text.substr(First, Last - First + 1);
		}
	} // namespace

	bool RunTool(const std::string& Program, const std::vector<std::string>& Args, std::string& Error)
	{
		std::vector<char*> Argv;
		Argv.push_back(const_cast<char*>(Program.c_str()));
		for (const std::string& Arg : Args)
		{
			Argv.push_back(const_cast<char*>(Arg.c_str()));
		}
		Argv.push_back(nullptr);

		// Close-on-exec pipe, so that tools started by other threads at the same time do not
		// inherit this write end and keep it open.
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
		{
			Error = std::string("cannot make a pipe: ") + std::strerror(errno);
			return false;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);

		pid_t Pid = 0;
		const int SpawnRc = posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		if (SpawnRc != 0)
		{
			close(Pipe[0]);
			Error = "cannot start the KTX tool '" + Program + "': " + std::strerror(SpawnRc);
			return false;
		}

		std::string StdErr;
		char Chunk[4096];
		for (;;)
		{
			const ssize_t Got = read(Pipe[0], Chunk, sizeof(Chunk));
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			if (Got <= 0)
			{
				break;
			}
			// Keep what explains a failure; drain the rest so the tool never blocks on a full pipe.
			if (StdErr.size() < 2048)
			{
				StdErr.append(Chunk, static_cast<size_t>(Got));
			}
		}
		close(Pipe[0]);

		int Status = 0;
		while (waitpid(Pid, &Status, 0) < 0)
		{
			if (errno != EINTR)
			{
				Error = "lost the KTX tool '" + Program + "': " + std::strerror(errno);
				return false;
			}
		}
		if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
		{
			return true;
		}
		if (WIFEXITED(Status))
		{
			Error = "the KTX tool '" + Program + "' failed with code " + std::to_string(WEXITSTATUS(Status));
		}
		else
		{
			Error = "the KTX tool '" + Program + "' ended by signal " + std::to_string(WTERMSIG(Status));
		}
		const std::string Detail = Trim(StdErr);
		if (!Detail.empty())
		{
			Error += ": " + Detail;
		}
		return false;
	}
} // namespace ostra
