#pragma once

#include <string>
#include <vector>

namespace ostra::viewer::test
{
	/** Starts one Xvfb server for this test process (once) and points DISPLAY at it; false when it cannot start. */
	bool EnsureXvfbDisplay();

	/** Result of running a program: exit code and what it wrote to standard error. */
	struct ProcessResult
	{
		int exitCode = -1;
		std::string standardError;
		std::string standardOutput;
	};

	/** Runs a program with an argument vector (no shell) and waits for it. */
	ProcessResult RunProcess(const std::vector<std::string>& argv);
} // namespace ostra::viewer::test
