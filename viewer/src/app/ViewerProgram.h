#pragma once

namespace ostra::viewer
{
	/** The program entry: parse, then build, run and destroy the application. Returns the exit code. */
	int RunViewerProgram(int argc, const char* const* argv);
} // namespace ostra::viewer
