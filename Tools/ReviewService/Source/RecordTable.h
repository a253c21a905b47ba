#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace OstraReview
{
	/**
	 * One kind of record (users, projects, assets, ...) kept in memory in creation order and
	 * written through to one JSON file per record in its folder. Not thread-safe: the store locks.
	 */
	class RecordTable
	{
	public:
		/** A table over a folder; nothing is read until Load. An empty folder keeps the table in memory. */
		explicit RecordTable(std::filesystem::path Folder = {});

		/** Reads every record file of the folder, creating the folder when missing. */
		void Load();

		/** The record with that id, or null. */
		const nlohmann::json* Find(const std::string& Id) const;

		/** Adds a record under a new id; false when the id exists or cannot be stored (see WriteFailure). Memory
		 * changes only once the record's file is written. Without bSyncToDisk the file is not waited for on the disk
		 * (see DurableFile::Write). */
		bool Insert(const std::string& Id, nlohmann::json Record, bool bSyncToDisk = true);

		/** Replaces an existing record (keeping its place in the order); false when unknown or when its file cannot
		 * be written, and then the old record stays in memory and on disk. */
		bool Update(const std::string& Id, nlohmann::json Record);

		/** Removes a record; false when unknown. */
		bool Erase(const std::string& Id);

		/** Removes every record; returns how many there were. */
		size_t Clear();

		/** Every record in creation order. */
		std::vector<const nlohmann::json*> All() const;

		/** Why the last Insert or Update could not write its record's file; no error when it wrote or never tried. */
		const std::error_code& WriteFailure() const { return WriteError; }

		/** The number of records. */
		size_t Size() const { return Records.size(); }

		/** Whether a text may serve as a record id: 1 to 128 bytes, no control characters, a file name of at most 240
		 * bytes. */
		static bool IsValidId(const std::string& Id);

		/** The file name that stores a record id: letters, digits, "-" and "_" kept, every other byte as %XX. */
		static std::string FileNameFor(const std::string& Id);

	private:
		struct FEntry
		{
			uint64_t Sequence = 0;
			nlohmann::json Record;
		};

		bool Persist(const std::string& Id, const FEntry& Entry, bool bSyncToDisk = true);

		std::filesystem::path Folder;
		std::map<std::string, FEntry> Records;
		uint64_t NextSequence = 1;
		std::error_code WriteError;
	};
} // namespace OstraReview
