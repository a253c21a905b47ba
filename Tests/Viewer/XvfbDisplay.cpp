/*
 * Gives the viewer tests a shared virtual X display and a way to run programs. EnsureXvfbDisplay
 * starts one Xvfb per process through VirtualScreen, points DISPLAY at it, forces software GL and
 * stops the server at exit. RunProcess spawns a program without a shell, sends its stdout and
 * stderr to temporary files, waits for it, then reads and deletes those files.
 */
#include "XvfbDisplay.h"

#include "VirtualScreen.h"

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

// posix_spawn passes this environment on, so children inherit DISPLAY as set below.
extern char** environ;

namespace ostra::viewer::test
{
	namespace
	{
		VirtualScreen::FScreen gScreen;

		void StopXvfb()
		{
			VirtualScreen::Stop(gScreen);
		}

		// The pointers point into args' buffers, so args must outlive the result. The trailing
		// nullptr ends the argv array.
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
		// A function-local static runs its initialiser once, so a failed start is also remembered
		// and never retried.
		static const bool started = []
		{
			gScreen = VirtualScreen::Start(OSTRA_XVFB_PROGRAM, "1280x1024");
			if (gScreen.Display.empty())
			{
				return false;
			}
			// The stop handler is registered only after a successful start.
			std::atexit(&StopXvfb);
			setenv("DISPLAY", gScreen.Display.c_str(), 1);
			setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
			return true;
		}();
		return started;
	}

	ProcessResult RunProcess(const std::vector<std::string>& command)
	{
		static int counter = 0;
		// The pid and a running counter keep the temporary file names distinct across processes
		// and calls.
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
		// If the spawn fails, exitCode stays -1, and the file reads most likely return empty text.
		if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
		{
			int status = 0;
			waitpid(pid, &status, 0);
			// A child that ends by a signal reports -1.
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
