#include "XvfbDisplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostra::viewer::test
{
	namespace
	{
		pid_t gXvfbPid = 0;

		void StopXvfb()
		{
			if (gXvfbPid > 0)
			{
				kill(gXvfbPid, SIGTERM);
				waitpid(gXvfbPid, nullptr, 0);
				gXvfbPid = 0;
			}
		}

		std::vector<char*> ArgPointers(std::vector<std::string>& args)
		{
			std::vector<char*> out;
			for (std::string& a : args)
			{
				out.push_back(a.data());
			}
			out.push_back(nullptr);
			return out;
		}

		std::string ReadFile(const std::string& path)
		{
			std::ifstream in(path);
			std::stringstream s;
			s << in.rdbuf();
			return s.str();
		}
	} // namespace

	bool EnsureXvfbDisplay()
	{
		static const bool started = []
		{
			int fds[2];
			if (pipe(fds) != 0)
			{
				return false;
			}
			// Xvfb picks a free display number and writes it to the pipe once it accepts connections.
			std::vector<std::string> args = {OSTRA_XVFB_PROGRAM, "-displayfd", std::to_string(fds[1]),
			                                 "-screen",          "0",          "1280x1024x24",
			                                 "-nolisten",        "tcp"};
			std::vector<char*> argv = ArgPointers(args);
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_addclose(&actions, fds[0]);
			posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
			posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
			const int rc = posix_spawn(&gXvfbPid, argv[0], &actions, nullptr, argv.data(), environ);
			posix_spawn_file_actions_destroy(&actions);
			close(fds[1]);
			if (rc != 0)
			{
				close(fds[0]);
				return false;
			}
			std::string number;
			char c;
			while (read(fds[0], &c, 1) == 1 && c != '\n')
			{
				number += c;
			}
			close(fds[0]);
			if (number.empty())
			{
				StopXvfb();
				return false;
			}
			std::atexit(&StopXvfb);
			setenv("DISPLAY", (":" + number).c_str(), 1);
			setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
			return true;
		}();
		return started;
	}

	ProcessResult RunProcess(const std::vector<std::string>& command)
	{
		static int counter = 0;
		const std::string base = "/tmp/ostra_viewer_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
		const std::string errPath = base + ".err";
		const std::string outPath = base + ".out";
		std::vector<std::string> args = command;
		std::vector<char*> argv = ArgPointers(args);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		pid_t pid = 0;
		ProcessResult result;
		if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
		{
			int status = 0;
			waitpid(pid, &status, 0);
			result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}
		posix_spawn_file_actions_destroy(&actions);
		result.standardError = ReadFile(errPath);
		result.standardOutput = ReadFile(outPath);
		std::remove(errPath.c_str());
		std::remove(outPath.c_str());
		return result;
	}
} // namespace ostra::viewer::test
