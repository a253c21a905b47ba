/*
 * Checks the ktx tool's arguments against its one accepted form. ParseKtxCommandLine requires
 * "create" first. It then collects options with their values, each at most once, and treats every
 * other argument as a positional name. Next it requires each fixed option with its exact value and
 * a --zstd level that ParseLevel accepts. Finally it requires exactly two non-empty names, input
 * first and then output.
 */
#include "KtxCommandLine.h"

#include <cstdlib>
#include <map>

namespace
{
	// Each option must appear once with exactly this value; --zstd takes a level instead.
	const std::map<std::string, std::string> FixedOptions = {
	    {"--format", "R16G16B16_SFLOAT"},
	    {"--assign-tf", "linear"},
	    {"--encode", "uastc-hdr-4x4"},
	};

	// Only one or two decimal digits pass, so atoi never sees a sign or overflows. The result must
	// then lie in 1 to 22: "0" and "23" fail, while "07" gives 7.
	bool ParseLevel(const std::string& Text, int& Out)
	{
		if (Text.empty() || Text.size() > 2 || Text.find_first_not_of("0123456789") != std::string::npos)
		{
			return false;
		}
		Out = std::atoi(Text.c_str());
		return Out >= 1 && Out <= 22;
	}
} // namespace

const char* KtxUsage()
{
	return "Usage: ktx create --format R16G16B16_SFLOAT --assign-tf linear --zstd <level 1-22> "
	       "--encode uastc-hdr-4x4 <input.exr> <output.ktx2>";
}

bool ParseKtxCommandLine(const std::vector<std::string>& Args, FKtxCreateOptions& Out, std::string& Error)
{
	if (Args.empty() || Args[0] != "create")
	{
		Error = Args.empty() ? "no command given" : "unknown command '" + Args[0] + "' (only 'create' is supported)";
		return false;
	}
	std::map<std::string, std::string> Seen;
	std::vector<std::string> Positional;
	for (size_t i = 1; i < Args.size(); ++i)
	{
		const std::string& Arg = Args[i];
		// A lone "-" or an empty argument counts as a positional name, since only arguments longer
		// than one character that start with '-' are options.
		if (Arg.size() > 1 && Arg[0] == '-')
		{
			const bool bKnown = FixedOptions.count(Arg) != 0 || Arg == "--zstd";
			if (!bKnown)
			{
				Error = "unknown option '" + Arg + "'";
				return false;
			}
			if (Seen.count(Arg))
			{
				Error = "option '" + Arg + "' given twice";
				return false;
			}
			// The value is simply the next argument. So "--zstd --format" stores "--format" as the
			// level, and a later check refuses it.
			if (i + 1 >= Args.size())
			{
				Error = "option '" + Arg + "' needs a value";
				return false;
			}
			Seen[Arg] = Args[++i];
			continue;
		}
		Positional.push_back(Arg);
	}
	// The map iterates in key order, so when several options are wrong, the error names the first
	// of --assign-tf, --encode and --format.
	for (const auto& [Option, Expected] : FixedOptions)
	{
		const auto It = Seen.find(Option);
		if (It == Seen.end())
		{
			Error = "option '" + Option + "' is required";
			return false;
		}
		if (It->second != Expected)
		{
			Error = "unsupported value '" + It->second + "' for " + Option + " (expected " + Expected + ")";
			return false;
		}
	}
	const auto Zstd = Seen.find("--zstd");
	if (Zstd == Seen.end())
	{
		Error = "option '--zstd' is required";
		return false;
	}
	if (!ParseLevel(Zstd->second, Out.ZstdLevel))
	{
		Error = "invalid Zstandard level '" + Zstd->second + "' (expected 1 to 22)";
		return false;
	}
	if (Positional.size() != 2 || Positional[0].empty() || Positional[1].empty())
	{
		Error = "expected an input file and an output file, got " + std::to_string(Positional.size()) + " name(s)";
		return false;
	}
	Out.InputPath = Positional[0];
	Out.OutputPath = Positional[1];
	return true;
}
