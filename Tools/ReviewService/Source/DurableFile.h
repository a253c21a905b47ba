#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace OstraReview
{
	/**
	 * A file written whole or not at all: the bytes go to a temporary file, every step (open, write, sync,
	 * close, rename) is checked, and only a file written in full is renamed over its target. On any failure
	 * the temporary file is removed and the target keeps what it held.
	 *
	 * Used two ways: Write for bytes in memory (records, demo files), or Open, Append, Finish and MoveTo for
	 * bytes that stream in (file posts).
	 */
	class DurableFile
	{
	public:
		/**
		 * Writes Bytes as File, making its folder; no error when the whole file is in place. Without
		 * bSyncToDisk the bytes are not waited for on the disk: every step is still checked, but a power cut
		 * may undo the write (for files that can be made again, such as the demo's seed).
		 */
		static std::error_code Write(const std::filesystem::path& File, std::string_view Bytes,
		                             bool bSyncToDisk = true);

		/** Whether a failure means the disk (or this process's share of it) has no room left. */
		static bool IsOutOfSpace(const std::error_code& Error);

		/** A writer of the temporary file Temporary; nothing is created until Open. */
		explicit DurableFile(std::filesystem::path InTemporary);

		/** Removes the temporary file unless it was moved into place. */
		~DurableFile();

		DurableFile(const DurableFile&) = delete;
		DurableFile& operator=(const DurableFile&) = delete;

		/** Creates the temporary file (and its folder); an existing file of that name is an error. */
		std::error_code Open();

		/** Appends bytes to the open temporary file. */
		std::error_code Append(const char* Data, size_t Size);

		/** Syncs the bytes to the disk (unless told not to) and closes the file: only then has every write been
		 * seen to succeed. */
		std::error_code Finish(bool bSyncToDisk = true);

		/** Renames the finished file over File, making its folder. */
		std::error_code MoveTo(const std::filesystem::path& File);

		/** Whether the temporary file is open for Append. */
		bool IsOpen() const { return Descriptor >= 0; }

	private:
		std::filesystem::path Temporary;
		int Descriptor = -1;
		bool bCreated = false;
		bool bFinished = false;
		bool bMoved = false;
	};
} // namespace OstraReview
