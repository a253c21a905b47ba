// Runs the KTX tool with an argument vector (never through a shell) and waits for it.

#pragma once

#include <string>
#include <vector>

namespace ostra
{
	/** Runs Program with Args (argv[1..]); true when it ran and exited with code 0. On failure
	 * Error names the program and carries the start of its standard error. */
	bool RunTool(const std::string& Program, const std::vector<std::string>& Args, std::string& Error);
} // namespace ostra
