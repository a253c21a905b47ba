// Every file the viewer reads whole (the model, the note data, tiles, pictures) is refused when it is not a
// regular file or is larger than its reader takes: a FIFO would block the viewer for ever, a device
// such as /dev/zero would grow its memory without end.

#include "ViewerTestSupport.h"

#include "data/AnnotationData.h"
#include "image/CappedImage.h"
#include "io/WholeFile.h"
#include "model/GlbModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace ostra::viewer
{
	namespace
	{
		/** One reader of the viewer: its error text for a path, empty when it read the file. */
		struct Reader
		{
			const char* name;
			std::function<std::string(const std::string&)> errorFor;
		};

		const Reader kReaders[] = {
		    {"model",
		     [](const std::string& path) -> std::string
		     {
			     try
			     {
				     LoadGlb(path);
			     }
			     catch (const std::runtime_error& e)
			     {
				     return e.what();
			     }
			     return "";
		     }},
		    {"note data", [](const std::string& path) { return ReadAnnotationData(path).message; }},
		    {"tile",
		     [](const std::string& path) -> std::string
		     {
			     try
			     {
				     ReadWholeFile(path);
			     }
			     catch (const std::runtime_error& e)
			     {
				     return e.what();
			     }
			     return "";
		     }},
		    {"picture",
		     [](const std::string& path)
		     {
			     std::string reason;
			     return DecodeCappedImageFile(path, 3, kMaxPictureSide, reason).pixels ? std::string() : reason;
		     }},
		};

		/**
		 * The reader's error for a FIFO that no one writes to. A reader that blocks on it is let go after a
		 * while (a writer opens and closes the FIFO) so that the test reports it instead of hanging.
		 */
		std::string ErrorForFifo(const Reader& reader, const std::string& fifo, bool& blocked)
		{
			auto pending = std::async(std::launch::async, reader.errorFor, fifo);
			blocked = pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
			if (blocked)
			{
				const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
				if (fd >= 0)
				{
					::close(fd);
				}
			}
			return pending.get();
		}

		TEST(NonRegularFiles, FifosDevicesAndFoldersAreRefusedWithoutReading)
		{
			const auto dir = test::MakeTestDir("NonRegularFiles");
			const std::string fifo = (dir / "pipe.glb").string();
			ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
			for (const Reader& reader : kReaders)
			{
				bool blocked = false;
				const std::string error = ErrorForFifo(reader, fifo, blocked);
				ASSERT_FALSE(blocked) << reader.name << " blocked on a FIFO";
				EXPECT_NE(error, "") << reader.name;
			}
			// Past the FIFOs: a device that never ends and a folder.
			for (const Reader& reader : kReaders)
			{
				for (const std::string path : {std::string("/dev/zero"), dir.string()})
				{
					EXPECT_NE(reader.errorFor(path), "") << reader.name << " read " << path;
				}
			}
		}

		TEST(NonRegularFiles, AreReportedAsEachReaderReportsAnUnreadableFile)
		{
			EXPECT_EQ(kReaders[0].errorFor("/dev/zero"), "Could not read/parse GLB: /dev/zero");
			EXPECT_EQ(kReaders[1].errorFor("/dev/zero"), "Could not open annotation data file: /dev/zero");
			EXPECT_EQ(kReaders[2].errorFor("/dev/zero"), "Could not open file for reading: /dev/zero");
			EXPECT_EQ(kReaders[3].errorFor("/dev/zero"), "cannot read /dev/zero");
		}

		TEST(NonRegularFiles, FilesLargerThanTheirReaderTakesAreRefusedBeforeReading)
		{
			// Sparse files: their size is declared without any disk space behind it.
			const auto dir = test::MakeTestDir("OversizedFiles");
			struct Case
			{
				const Reader& reader;
				std::string name;
				uintmax_t size;
				std::string error;
			};
			const Case cases[] = {
			    {kReaders[0], "model.glb", (uintmax_t(1) << 30) + 1,
			     "Could not read/parse GLB: %s is larger than 1024 MiB"},
			    {kReaders[1], "data.json", (uintmax_t(64) << 20) + 1,
			     "Could not open annotation data file: %s is larger than 64 MiB"},
			};
			for (const Case& c : cases)
			{
				const auto path = dir / c.name;
				test::WriteText(path, "");
				std::filesystem::resize_file(path, c.size);
				std::string expected = c.error;
				expected.replace(expected.find("%s"), 2, path.string());
				EXPECT_EQ(c.reader.errorFor(path.string()), expected) << c.reader.name;
			}
		}
	} // namespace
} // namespace ostra::viewer
