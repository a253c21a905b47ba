// A screenshot of ostra_viewer: the viewer started on a virtual screen of its own (Xvfb) and that
// screen grabbed into a PNG file. Shared by the main job and the tests that look at the viewer.

#pragma once

#include <string>
#include <vector>

namespace ViewerShot
{
	/**
	 * Starts Program with Args on a fresh Xvfb screen of ScreenSize ("1280x800"), waits WaitSeconds,
	 * grabs the screen into PngPath and stops both. Returns an empty string on success, else what
	 * failed (also when the viewer did not stay open).
	 */
	/** Grabs the whole of the running screen Display (of ScreenSize) into PngPath; whether it was written. */
	bool GrabScreen(const std::string& Display, const std::string& ScreenSize, const std::string& PngPath);

	std::string Shoot(const std::string& Program, const std::vector<std::string>& Args, const std::string& PngPath,
	                  int WaitSeconds, const std::string& ScreenSize = "1280x800");
} // namespace ViewerShot
