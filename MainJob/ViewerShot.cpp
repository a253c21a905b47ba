#include "ViewerShot.h"

#include "VirtualScreen.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
	/** Starts a program with an argument vector, Environment in front of the caller's; its output goes nowhere. */
	pid_t Start(std::vector<std::string> Args, const std::vector<std::string>& Environment)
	{
		std::vector<char*> Argv;
		for (std::string& Arg : Args)
		{
			Argv.push_back(Arg.data());
		}
		Argv.push_back(nullptr);
		// The caller's environment with the display variables of this shot in front.
		std::vector<std::string> Own = Environment;
		std::vector<char*> Envp;
		for (std::string& Entry : Own)
		{
			Envp.push_back(Entry.data());
		}
		for (char** Entry = environ; *Entry; ++Entry)
		{
			Envp.push_back(*Entry);
		}
		Envp.push_back(nullptr);
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
		pid_t Pid = -1;
		const int Rc = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data());
		posix_spawn_file_actions_destroy(&Actions);
		return Rc == 0 ? Pid : -1;
	}

	int WaitFor(pid_t Pid)
	{
		int Status = 0;
		while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR)
		{
		}
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}

	void Stop(pid_t Pid)
	{
		if (Pid > 0)
		{
			kill(Pid, SIGTERM);
			WaitFor(Pid);
		}
	}
} // namespace

namespace ViewerShot
{
	bool GrabScreen(const std::string& Display, const std::string& ScreenSize, const std::string& PngPath)
	{
		struct stat Info;
		return WaitFor(Start({"ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
		                      ScreenSize, "-i", Display, "-frames:v", "1", PngPath},
		                     {})) == 0 &&
		       stat(PngPath.c_str(), &Info) == 0;
	}

	std::string Shoot(const std::string& Program, const std::vector<std::string>& Args, const std::string& PngPath,
	                  int WaitSeconds, const std::string& ScreenSize)
	{
		VirtualScreen::FScreen Screen = VirtualScreen::Start("Xvfb", ScreenSize);
		const std::string DisplayName = Screen.Display;
		if (DisplayName.empty())
		{
			return "Xvfb did not start";
		}
		std::vector<std::string> ViewerArgs{Program};
		ViewerArgs.insert(ViewerArgs.end(), Args.begin(), Args.end());
		const pid_t Viewer = Start(ViewerArgs, {"DISPLAY=" + DisplayName, "LIBGL_ALWAYS_SOFTWARE=1"});
		std::this_thread::sleep_for(std::chrono::seconds(WaitSeconds));
		const bool bViewerRunning = Viewer > 0 && waitpid(Viewer, nullptr, WNOHANG) == 0;
		unlink(PngPath.c_str());
		const bool bGrabbed = bViewerRunning && GrabScreen(DisplayName, ScreenSize, PngPath);
		Stop(Viewer);
		VirtualScreen::Stop(Screen);
		if (!bViewerRunning)
		{
			return "ostra_viewer did not stay open";
		}
		if (!bGrabbed)
		{
			return "the viewer screenshot could not be taken";
		}
		return std::string();
	}
} // namespace ViewerShot
