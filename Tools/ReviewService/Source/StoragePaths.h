#pragma once

#include <filesystem>
#include <string>

namespace OstraReview
{
	/** Maps storage paths ("org/project/asset/version/name", from URLs and upload keys) to files of the data folder. */
	class StoragePaths
	{
	public:
		/**
		 * The local file of a storage path, inside Root. Each "/"-separated segment is percent-decoded on
		 * its own; an empty, "." or ".." segment, a control character or an overlong path is refused (false).
		 * Every byte outside letters, digits, "-", "_" and "." is escaped in the file name, so a decoded
		 * segment can never name a separator.
		 */
		static bool ToLocal(const std::filesystem::path& Root, const std::string& StoragePath, bool bDecode,
		                    std::filesystem::path& OutFile);

		/**
		 * Whether a storage path, taken as it is (no percent-decoding), is one that ToLocal accepts: the one
		 * check of every name that ends up in storage, upload keys and the file names of a version alike.
		 */
		static bool IsValidPath(const std::string& StoragePath);

		/** The content type that storage answers a file with, from its extension. */
		static std::string ContentTypeFor(const std::string& StoragePath);

		/** Writes bytes to a file whole or not at all (see DurableFile::Write), making folders; false when it
		 * cannot. */
		static bool WriteFile(const std::filesystem::path& File, const std::string& Bytes, bool bSyncToDisk = true);

	private:
		/** The relative local path of a storage path; false when a segment is refused. */
		static bool ToRelative(const std::string& StoragePath, bool bDecode, std::filesystem::path& OutRelative);
	};
} // namespace OstraReview
