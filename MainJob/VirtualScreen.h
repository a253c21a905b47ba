// A virtual screen (Xvfb) for the main job's and the tests' viewer screenshots.

#pragma once

#include <string>

#include <sys/types.h>

namespace VirtualScreen
{
	/** A running Xvfb server, the display name it serves (":205") and the lock that claims its number. */
	struct FScreen
	{
		pid_t Pid = -1;
		int LockFd = -1;
		std::string Display;
	};

	/**
	 * Starts Program (Xvfb; looked up on PATH when it has no slash) with one screen of ScreenSize ("1280x800")
	 * on a display number no other caller on this machine holds, and waits until it accepts clients.
	 * Returns a screen with an empty Display when no server could be started.
	 */
	FScreen Start(const std::string& Program, const std::string& ScreenSize);

	/** Stops the server and releases its display number. */
	void Stop(FScreen& Screen);
} // namespace VirtualScreen
