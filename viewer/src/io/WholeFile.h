#pragma once

#include "panorama/RgbImage.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra::viewer
{
	/** Largest file read whole when its reader sets no lower limit: what the image decoders can index. */
	constexpr uintmax_t kMaxWholeFileBytes = INT_MAX;

	/**
	 * Reads a whole file (path in UTF-8) of at most maxBytes. Only a regular file is read: a FIFO, a device or
	 * a folder is refused without waiting on it or reading from it. Throws common::FileNotFoundError for a
	 * missing path, common::FileTooLargeError ("<path> is larger than <n> MiB") over maxBytes, and
	 * runtime_error ("Could not open file for reading: <path>") otherwise.
	 */
	std::vector<uint8_t> ReadWholeFile(const std::string& path, uintmax_t maxBytes = kMaxWholeFileBytes);

	/** The same, into a buffer whose memory is reused from one file to the next. */
	void ReadWholeFile(const std::string& path, capture::PixelVector<uint8_t>& bytes,
	                   uintmax_t maxBytes = kMaxWholeFileBytes);
} // namespace ostra::viewer
