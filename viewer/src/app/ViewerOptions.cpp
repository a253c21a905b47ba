#include "app/ViewerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ostra::viewer
{
	const char* const kUsageText =
	    "Usage: ostra_viewer --mode=<panorama|model|image> --asset=<path> [--data=<path>] [--anchor-x=<int>] "
	    "[--anchor-y=<int>] [--tiles=<dir> [--tile-hash=<hash>] [--tile-format=<ktx2|exr|jpg>]]";

	namespace
	{
		// Returns the value after "--<name>=" or nothing when the argument is not that option.
		std::optional<std::string> ValueOf(const std::string& arg, const char* name)
		{
			const std::string prefix = std::string("--") + name + "=";
			if (arg.compare(0, prefix.size(), prefix) != 0)
			{
				return std::nullopt;
			}
			return arg.substr(prefix.size());
		}

		// Same conversion as std::stoi, but a bad or out-of-range value gives "absent" instead of throwing.
		std::optional<int32_t> ToAnchor(const std::string& value)
		{
			const char* begin = value.c_str();
			char* end = nullptr;
			errno = 0;
			const long long parsed = std::strtoll(begin, &end, 10);
			if (end == begin || errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
			    parsed > std::numeric_limits<int32_t>::max())
			{
				return std::nullopt;
			}
			return static_cast<int32_t>(parsed);
		}
	} // namespace

	ParsedCommandLine ParseCommandLine(int argc, const char* const* argv)
	{
		ViewerOptions options;
		std::optional<std::string> mode;
		bool hasAsset = false;

		for (int i = 1; i < argc; ++i)
		{
			const std::string arg = argv[i] ? argv[i] : "";
			if (auto v = ValueOf(arg, "mode"))
			{
				mode = *v;
			}
			else if (auto v = ValueOf(arg, "asset"))
			{
				options.asset = *v;
				hasAsset = true;
			}
			else if (auto v = ValueOf(arg, "data"))
			{
				options.data = *v;
			}
			else if (arg == "--hide-dock")
			{
				options.hideDock = true;
			}
			else if (auto v = ValueOf(arg, "anchor-x"))
			{
				options.anchorX = ToAnchor(*v);
			}
			else if (auto v = ValueOf(arg, "anchor-y"))
			{
				options.anchorY = ToAnchor(*v);
			}
			else if (auto v = ValueOf(arg, "tiles"))
			{
				options.tiles = *v;
			}
			else if (auto v = ValueOf(arg, "tile-hash"))
			{
				options.tileHash = *v;
			}
			else if (auto v = ValueOf(arg, "tile-format"))
			{
				options.tileFormat = *v;
			}
		}

		ParsedCommandLine result;
		if (!mode)
		{
			result.error = "Missing required --mode argument.";
			return result;
		}
		if (!hasAsset)
		{
			result.error = "Missing required --asset argument.";
			return result;
		}
		if (*mode == "panorama")
		{
			options.mode = ViewerMode::Panorama;
		}
		else if (*mode == "model")
		{
			options.mode = ViewerMode::Model;
		}
		else if (*mode == "image")
		{
			options.mode = ViewerMode::Image;
		}
		else if (*mode == "video")
		{
			result.error = "Video mode is not available in this build of ostra_viewer.";
			return result;
		}
		else
		{
			result.error = "Invalid --mode value '" + *mode + "' (expected 'panorama', 'model' or 'image')";
			return result;
		}
		result.options = options;
		return result;
	}
} // namespace ostra::viewer
