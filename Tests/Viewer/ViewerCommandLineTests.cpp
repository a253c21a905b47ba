/*
 * Checks command-line handling two ways: in process through ParseCommandLine, and by running the
 * built viewer program as a child and reading its exit code and output. The parse tests pin the
 * order in which errors are reported, that a later option overrides an earlier one, how values are
 * read and which defaults remain. The program tests pin that failures go to standard error with
 * exit code 1.
 */
#include "XvfbDisplay.h"

#include "app/ViewerOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostra::viewer
{
	namespace
	{
		// Prepends the program name as argv[0], since ParseCommandLine is given a full argc/argv
		// pair.
		ParsedCommandLine Parse(std::vector<const char*> args)
		{
			args.insert(args.begin(), "ostra_viewer");
			return ParseCommandLine(static_cast<int>(args.size()), args.data());
		}

		struct ErrorCase
		{
			std::vector<const char*> args;
			const char* error;
		};

		TEST(ViewerCommandLine, ReportsTheFirstFailingCheck)
		{
			// Mode is checked before asset, so with neither present the mode message wins. A bare
			// --mode without '=' counts as missing, values are case-sensitive, an empty value is
			// invalid, and video is reported as unavailable rather than invalid.
			const ErrorCase cases[] = {
			    {{}, "Missing required --mode argument."},
			    {{"--asset=a.png"}, "Missing required --mode argument."},
			    {{"--mode=image"}, "Missing required --asset argument."},
			    {{"--mode", "--asset=a.png"}, "Missing required --mode argument."},
			    {{"--mode=video", "--asset=a.png"}, "Video mode is not available in this build of ostra_viewer."},
			    {{"--mode=Image", "--asset=a.png"},
			     "Invalid --mode value 'Image' (expected 'panorama', 'model' or 'image')"},
			    {{"--mode=", "--asset=a.png"}, "Invalid --mode value '' (expected 'panorama', 'model' or 'image')"},
			};
			for (const ErrorCase& c : cases)
			{
				const ParsedCommandLine parsed = Parse(c.args);
				EXPECT_FALSE(parsed.options.has_value());
				EXPECT_EQ(parsed.error, c.error);
			}
		}

		TEST(ViewerCommandLine, ReadsEveryOptionAndLetsTheLastOneWin)
		{
			// Only the first '=' splits name from value (giving a=b.png). Stray words and unknown
			// options are skipped, and --hide-dock=1 still sets the flag. An anchor with a leading
			// space, a sign and trailing text still reads as 12.
			const ParsedCommandLine parsed =
			    Parse({"--mode=model", "--mode=image", "--asset=a=b.png", "--data=d.json", "--hide-dock",
			           "--anchor-x= +12px", "--anchor-y=-40", "--tiles=/t", "--tile-hash=abc", "--tile-format=png",
			           "stray", "--unknown=1", "--hide-dock=1"});
			ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
			const ViewerOptions& o = *parsed.options;
			EXPECT_EQ(o.mode, ViewerMode::Image);
			EXPECT_EQ(o.asset, "a=b.png");
			EXPECT_EQ(o.data, "d.json");
			EXPECT_TRUE(o.hideDock);
			EXPECT_EQ(o.anchorX, 12);
			EXPECT_EQ(o.anchorY, -40);
			EXPECT_EQ(o.tiles, "/t");
			EXPECT_EQ(o.tileHash, "abc");
			EXPECT_EQ(o.tileFormat, "png");
		}

		TEST(ViewerCommandLine, DefaultsAndAbsentAnchors)
		{
			// An unreadable anchor clears an earlier good one, and a value past int range gives no
			// anchor. An empty asset is accepted, and the tile format falls back to ktx2.
			const ParsedCommandLine parsed =
			    Parse({"--mode=panorama", "--asset=", "--anchor-x=5", "--anchor-x=abc", "--anchor-y=99999999999"});
			ASSERT_TRUE(parsed.options.has_value());
			EXPECT_EQ(parsed.options->mode, ViewerMode::Panorama);
			EXPECT_EQ(parsed.options->asset, "");
			EXPECT_FALSE(parsed.options->anchorX.has_value()) << "a bad later value clears an earlier one";
			EXPECT_FALSE(parsed.options->anchorY.has_value());
			EXPECT_EQ(parsed.options->tileFormat, "ktx2");
			EXPECT_FALSE(parsed.options->hideDock);
		}

		TEST(ViewerCommandLine, ProgramPrintsTheErrorAndUsageAndExitsWithOne)
		{
			// With no arguments, the program prints the error and then the usage text, each ending
			// in a newline, and writes nothing to standard output.
			const test::ProcessResult none = test::RunProcess({OSTRA_VIEWER_PROGRAM});
			EXPECT_EQ(none.exitCode, 1);
			EXPECT_EQ(none.standardError, std::string("Missing required --mode argument.\n") + kUsageText + "\n");
			EXPECT_EQ(none.standardOutput, "");

			const test::ProcessResult video = test::RunProcess({OSTRA_VIEWER_PROGRAM, "--mode=video", "--asset=x"});
			EXPECT_EQ(video.exitCode, 1);
			// rfind from position 0 can only match at the start, so this is a prefix check.
			EXPECT_EQ(video.standardError.rfind("Video mode is not available", 0), 0u);
		}

		TEST(ViewerCommandLine, ProgramReportsAFatalStartupFailure)
		{
			// No display at all: the window system cannot start.
			const test::ProcessResult r =
			    test::RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", OSTRA_VIEWER_PROGRAM,
			                      "--mode=image", "--asset=missing.png"});
			// Unsetting both DISPLAY and WAYLAND_DISPLAY through env leaves no window system.
			// Start-up must then still exit with 1 and a message starting with the fatal prefix.
			EXPECT_EQ(r.exitCode, 1);
			EXPECT_EQ(r.standardError.rfind("[ostra_viewer] Fatal: ", 0), 0u) << r.standardError;
		}
	} // namespace
} // namespace ostra::viewer
