#pragma once

// Runs the local review service as a process of its own on a free loopback port, for the demo
// and the end-to-end tests.

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace OstraReview
{
	/** The review service program started on port 0; stopped when this object goes away. */
	class FServiceProcess
	{
	public:
		FServiceProcess() = default;
		FServiceProcess(const FServiceProcess&) = delete;
		FServiceProcess& operator=(const FServiceProcess&) = delete;
		~FServiceProcess() { Stop(); }

		/** Starts Program with its data in DataDir and reads the port it chose; false when it did not start. */
		bool Start(const std::string& Program, const std::string& DataDir)
		{
			int Pipe[2];
			if (pipe(Pipe) != 0)
			{
				return false;
			}
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
			posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
			std::string Path = Program, Data = DataDir, DataFlag = "--data", PortFlag = "--port", Zero = "0";
			char* Argv[] = {Path.data(), DataFlag.data(), Data.data(), PortFlag.data(), Zero.data(), nullptr};
			const bool bSpawned = posix_spawn(&Pid, Path.c_str(), &Actions, nullptr, Argv, environ) == 0;
			posix_spawn_file_actions_destroy(&Actions);
			close(Pipe[1]);
			if (!bSpawned)
			{
				Pid = 0;
				close(Pipe[0]);
				return false;
			}
			// The program's first line names the port it is listening on.
			FILE* Out = fdopen(Pipe[0], "r");
			char Line[256] = {};
			const bool bRead = std::fgets(Line, sizeof(Line), Out) != nullptr;
			std::fclose(Out);
			if (!bRead || std::sscanf(Line, "listening 127.0.0.1:%d", &Port) != 1)
			{
				Stop();
				return false;
			}
			return true;
		}

		/** Stops the service and waits for it to end. */
		void Stop()
		{
			if (Pid > 0)
			{
				kill(Pid, SIGTERM);
				waitpid(Pid, nullptr, 0);
				Pid = 0;
			}
		}

		int GetPort() const { return Port; }

	private:
		pid_t Pid = 0;
		int Port = 0;
	};
} // namespace OstraReview
