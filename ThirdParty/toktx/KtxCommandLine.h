// The command line of the ktx tool: the one "create" form that the panorama tiler runs.

#pragma once

#include <string>
#include <vector>

/** What a "create" command asks for. */
struct FKtxCreateOptions
{
	int ZstdLevel = 0;
	std::string InputPath;
	std::string OutputPath;
};

/** Parses argv[1..]; false with a message that names the offending argument. */
bool ParseKtxCommandLine(const std::vector<std::string>& Args, FKtxCreateOptions& Out, std::string& Error);

/** The usage text printed with a command-line error. */
const char* KtxUsage();
