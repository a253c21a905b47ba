#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostra::viewer
{
	/** What the viewer shows; the numbers are fixed (2 was video, which this viewer does not offer). */
	enum class ViewerMode : int
	{
		Panorama = 0,
		Model = 1,
		Image = 3,
	};

	/** The parsed command line. */
	struct ViewerOptions
	{
		ViewerMode mode = ViewerMode::Panorama;
		std::string asset;
		std::string data;
		bool hideDock = false;
		std::optional<int32_t> anchorX;
		std::optional<int32_t> anchorY;
		std::string tiles;
		std::string tileHash;
		std::string tileFormat = "ktx2";
	};

	/** The parser's result: options on success, otherwise the error text. */
	struct ParsedCommandLine
	{
		std::optional<ViewerOptions> options;
		std::string error;
	};

	/** The usage line printed after a command-line error. */
	extern const char* const kUsageText;

	/** Parses the arguments after the program name (argv[0] is skipped). */
	ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
} // namespace ostra::viewer
